import type { NoticeRecord } from '../../../contract/records/account.ts';
import { now } from './database.ts';
import type { Sql } from './sql.ts';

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

export function noticesStore(sql: Sql) {
  return {
    list: async (userId: number): Promise<NoticeRecord[]> =>
      (await sql.all<NoticeRow>('SELECT * FROM notices WHERE user_id = ? ORDER BY id DESC', [userId])).map(toRecord),
    async publish(userId: number, title: string, content: string, noticeType: string): Promise<NoticeRecord> {
      const stamp = now();
      const row = await sql.get<NoticeRow>(
        'INSERT INTO notices (user_id, title, content, notice_type, publish_at, created_at) VALUES (?, ?, ?, ?, ?, ?) RETURNING *',
        [userId, title, content, noticeType, stamp, stamp],
      );
      return toRecord(row!);
    },
    /** Opening a notice marks it read. */
    async open(userId: number, id: number): Promise<NoticeRecord | null> {
      const row = await sql.get<NoticeRow>('UPDATE notices SET is_read = 1 WHERE id = ? AND user_id = ? RETURNING *', [id, userId]);
      return row ? toRecord(row) : null;
    },
    async remove(userId: number, id: number): Promise<boolean> {
      return (await sql.run('DELETE FROM notices WHERE id = ? AND user_id = ?', [id, userId])) > 0;
    },
  };
}
