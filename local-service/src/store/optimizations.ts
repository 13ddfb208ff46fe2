import type { ResumeOptimizationOrder, ResumeOptimizationRecord } from '../../../contract/records/resumes.ts';
import { now } from './database.ts';
import type { Sql } from './sql.ts';

export function optimizationsStore(sql: Sql) {
  return {
    async create(userId: number, order: ResumeOptimizationOrder): Promise<ResumeOptimizationRecord> {
      const created = now();
      const row = await sql.get<{ id: number }>(
        `INSERT INTO resume_optimizations (user_id, service_type, work_experience, contact_mobile, contact_wechat, requirement, status, created_at)
         VALUES (?, ?, ?, ?, ?, ?, 'submitted', ?) RETURNING id`,
        [userId, order.service_type, order.work_experience, order.contact_mobile, order.contact_wechat, order.requirement, created],
      );
      return { id: row!.id, ...order, status: 'submitted', create_datetime: created };
    },
  };
}
