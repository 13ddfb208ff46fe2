import type { NoticeRecord } from '../../../interface/service/records.ts';
import { now, type Db } from './database.ts';

interface NoticeRow {
  id: number;
  title: string;
  content: string;
  notice_type: string;
  is_read: number;
  publish_at: string;
  created_at: string;
}

const toRecord = (row: NoticeRow): NoticeRecord => ({
  id: row.id,
  title: row.title,
  content: row.content,
  notice_type: row.notice_type,
  is_read: row.is_read === 1,
  publish_at: row.publish_at,
  create_datetime: row.created_at,
});

export function noticesStore(db: Db) {
  const list = db.prepare<[number], NoticeRow>('SELECT * FROM notices WHERE user_id = ? ORDER BY id DESC');
  const get = db.prepare<[number, number], NoticeRow>('SELECT * FROM notices WHERE id = ? AND user_id = ?');
  return {
    list: (userId: number): NoticeRecord[] => list.all(userId).map(toRecord),
    publish(userId: number, title: string, content: string, noticeType: string): NoticeRecord {
      const stamp = now();
      const id = Number(
        db
          .prepare('INSERT INTO notices (user_id, title, content, notice_type, publish_at, created_at) VALUES (?, ?, ?, ?, ?, ?)')
          .run(userId, title, content, noticeType, stamp, stamp).lastInsertRowid,
      );
      return toRecord(get.get(id, userId)!);
    },
    /** Opening a notice marks it read. */
    open(userId: number, id: number): NoticeRecord | null {
      db.prepare('UPDATE notices SET is_read = 1 WHERE id = ? AND user_id = ?').run(id, userId);
      const row = get.get(id, userId);
      return row ? toRecord(row) : null;
    },
    remove(userId: number, id: number): boolean {
      return db.prepare('DELETE FROM notices WHERE id = ? AND user_id = ?').run(id, userId).changes > 0;
    },
  };
}
