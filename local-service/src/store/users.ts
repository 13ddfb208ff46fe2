import type { UserRecord } from '../../../interface/service/records.ts';
import { now, type Db } from './database.ts';

interface UserRow {
  id: number;
  mobile: string;
  nickname: string;
  gender: number;
  email: string;
  province: string;
  city: string;
  created_at: string;
}

export interface ProfileChanges {
  nickname?: string;
  gender?: number;
  email?: string;
  province?: string;
  city?: string;
}

const toRecord = (row: UserRow): UserRecord => ({
  id: row.id,
  mobile: row.mobile,
  nickname: row.nickname,
  gender: row.gender,
  email: row.email,
  province: row.province,
  city: row.city,
  date_joined: row.created_at,
});

export function usersStore(db: Db) {
  const byId = db.prepare<[number], UserRow>('SELECT * FROM users WHERE id = ?');
  const byMobile = db.prepare<[string], UserRow>('SELECT * FROM users WHERE mobile = ?');
  const insert = db.prepare('INSERT INTO users (mobile, nickname, created_at) VALUES (?, ?, ?)');
  return {
    get(id: number): UserRecord | null {
      const row = byId.get(id);
      return row ? toRecord(row) : null;
    },
    idByMobile(mobile: string): number | null {
      return byMobile.get(mobile)?.id ?? null;
    },
    /** Returns the user of that mobile, creating it on first sign-in. */
    findOrCreate(mobile: string): { user: UserRecord; created: boolean } {
      const existing = byMobile.get(mobile);
      if (existing) return { user: toRecord(existing), created: false };
      const nickname = `用户${mobile.slice(-4)}`;
      const id = Number(insert.run(mobile, nickname, now()).lastInsertRowid);
      return { user: toRecord(byId.get(id)!), created: true };
    },
    update(id: number, changes: ProfileChanges): UserRecord | null {
      const entries = Object.entries(changes).filter(([, value]) => value !== undefined);
      if (entries.length > 0) {
        // Column names come from the fixed ProfileChanges keys, never from the request.
        const allowed = new Set(['nickname', 'gender', 'email', 'province', 'city']);
        const columns = entries.map(([key]) => key).filter((key) => allowed.has(key));
        db.prepare(`UPDATE users SET ${columns.map((c) => `${c} = @${c}`).join(', ')} WHERE id = @id`).run({
          ...Object.fromEntries(entries),
          id,
        });
      }
      return this.get(id);
    },
    remove(id: number): void {
      db.prepare('DELETE FROM users WHERE id = ?').run(id);
    },
  };
}

export type UsersStore = ReturnType<typeof usersStore>;
