import type { UpdateUserInfoBody, UserRecord } from '../../../contract/records/account.ts';
import { now } from './database.ts';
import type { Sql } from './sql.ts';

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

/** The members of a profile change that were sent; the others stay as they are. */
export type ProfileChanges = Partial<UpdateUserInfoBody>;

const PROFILE_COLUMNS: readonly (keyof ProfileChanges)[] = ['nickname', 'gender', 'email', 'province', 'city'];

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

export function usersStore(sql: Sql) {
  const byId = (id: number) => sql.get<UserRow>('SELECT * FROM users WHERE id = ?', [id]);
  const byMobile = (mobile: string) => sql.get<UserRow>('SELECT * FROM users WHERE mobile = ?', [mobile]);
  return {
    async get(id: number): Promise<UserRecord | null> {
      const row = await byId(id);
      return row ? toRecord(row) : null;
    },
    async idByMobile(mobile: string): Promise<number | null> {
      return (await byMobile(mobile))?.id ?? null;
    },
    /** Returns the user of that mobile, creating it on first sign-in (once, however many sign in at the same moment). */
    async findOrCreate(mobile: string): Promise<{ user: UserRecord; created: boolean }> {
      const inserted = await sql.get<{ id: number }>(
        'INSERT INTO users (mobile, nickname, created_at) VALUES (?, ?, ?) ON CONFLICT (mobile) DO NOTHING RETURNING id',
        [mobile, `用户${mobile.slice(-4)}`, now()],
      );
      return { user: toRecord((await byMobile(mobile))!), created: inserted !== undefined };
    },
    async update(id: number, changes: ProfileChanges): Promise<UserRecord | null> {
      // Column names come from the fixed list, never from the request.
      const columns = PROFILE_COLUMNS.filter((column) => changes[column] !== undefined);
      if (columns.length > 0) {
        await sql.run(`UPDATE users SET ${columns.map((column) => `${column} = ?`).join(', ')} WHERE id = ?`, [
          ...columns.map((column) => changes[column]!),
          id,
        ]);
      }
      return this.get(id);
    },
    async remove(id: number): Promise<void> {
      await sql.run('DELETE FROM users WHERE id = ?', [id]);
    },
  };
}

/**
 * Runs work that reads a user's records and writes from what it read, in one transaction holding the
 * user's row: a second such change (from this instance or another) waits and then reads the first's
 * writes. SQLite's transactions already exclude each other; PostgreSQL's need the row lock.
 */
export const withUserHeld = <T>(sql: Sql, userId: number, work: (tx: Sql) => Promise<T>): Promise<T> =>
  sql.together(async (tx) => {
    await tx.run('UPDATE users SET nickname = nickname WHERE id = ?', [userId]);
    return work(tx);
  });

export type UsersStore = ReturnType<typeof usersStore>;
