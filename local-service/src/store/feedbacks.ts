import type { FeedbackRecord } from '../../../contract/records/account.ts';
import { now } from './database.ts';
import type { Sql } from './sql.ts';

interface FeedbackRow {
  id: number;
  category: string;
  content: string;
  created_at: string;
}

const toRecord = (row: FeedbackRow): FeedbackRecord => ({
  id: row.id,
  category: row.category,
  content: row.content,
  create_datetime: row.created_at,
});

export function feedbacksStore(sql: Sql) {
  return {
    async create(userId: number, category: string, content: string): Promise<FeedbackRecord> {
      const row = await sql.get<FeedbackRow>(
        'INSERT INTO feedbacks (user_id, category, content, created_at) VALUES (?, ?, ?, ?) RETURNING *',
        [userId, category, content, now()],
      );
      return toRecord(row!);
    },
    async newest(userId: number): Promise<FeedbackRecord | null> {
      const row = await sql.get<FeedbackRow>('SELECT * FROM feedbacks WHERE user_id = ? ORDER BY id DESC LIMIT 1', [userId]);
      return row ? toRecord(row) : null;
    },
    async markReplied(id: number): Promise<void> {
      await sql.run('UPDATE feedbacks SET replied_at = ? WHERE id = ?', [now(), id]);
    },
  };
}
