import type { FeedbackRecord } from '../../../interface/service/records.ts';
import { now, type Db } from './database.ts';

export function feedbacksStore(db: Db) {
  const get = db.prepare<[number], { id: number; category: string; content: string; created_at: string }>(
    'SELECT * FROM feedbacks WHERE id = ?',
  );
  const toRecord = (row: { id: number; category: string; content: string; created_at: string }): FeedbackRecord => ({
    id: row.id,
    category: row.category,
    content: row.content,
    create_datetime: row.created_at,
  });
  return {
    create(userId: number, category: string, content: string): FeedbackRecord {
      const id = Number(
        db.prepare('INSERT INTO feedbacks (user_id, category, content, created_at) VALUES (?, ?, ?, ?)').run(userId, category, content, now())
          .lastInsertRowid,
      );
      return toRecord(get.get(id)!);
    },
    newest(userId: number): FeedbackRecord | null {
      const row = get.get(
        db.prepare<[number], { id: number }>('SELECT id FROM feedbacks WHERE user_id = ? ORDER BY id DESC LIMIT 1').get(userId)?.id ?? 0,
      );
      return row ? toRecord(row) : null;
    },
    markReplied(id: number): void {
      db.prepare('UPDATE feedbacks SET replied_at = ? WHERE id = ?').run(now(), id);
    },
  };
}
