import type { ResumeOptimizationOrder, ResumeOptimizationRecord } from '../../../interface/service/records.ts';
import { now, type Db } from './database.ts';

export function optimizationsStore(db: Db) {
  return {
    create(userId: number, order: ResumeOptimizationOrder): ResumeOptimizationRecord {
      const created = now();
      const id = Number(
        db
          .prepare(
            `INSERT INTO resume_optimizations (user_id, service_type, work_experience, contact_mobile, contact_wechat, requirement, status, created_at)
             VALUES (@user_id, @service_type, @work_experience, @contact_mobile, @contact_wechat, @requirement, 'submitted', @created)`,
          )
          .run({ user_id: userId, ...order, created }).lastInsertRowid,
      );
      return { id, ...order, status: 'submitted', create_datetime: created };
    },
  };
}
