import type { TokenUsageReport } from '../../../contract/records/account.ts';
import { now } from './database.ts';
import type { Sql } from './sql.ts';

const DAY_MS = 24 * 3600 * 1000;

const localDay = (time: Date): string => {
  const pad = (n: number) => String(n).padStart(2, '0');
  return `${time.getFullYear()}-${pad(time.getMonth() + 1)}-${pad(time.getDate())}`;
};

export function usageStore(sql: Sql) {
  return {
    async record(userId: number, source: string, tokens: number): Promise<void> {
      await sql.run('INSERT INTO usage (user_id, source, tokens, created_at) VALUES (?, ?, ?, ?)', [userId, source, tokens, now()]);
    },
    /** Totals, per-feature items (largest first) and the last 14 local days, oldest first. */
    async report(userId: number): Promise<Pick<TokenUsageReport, 'total' | 'items' | 'daily'>> {
      const items = await sql.all<{ source: string; total: number }>(
        'SELECT source, SUM(tokens) AS total FROM usage WHERE user_id = ? GROUP BY source ORDER BY total DESC, source',
        [userId],
      );
      const today = new Date();
      const days = Array.from({ length: 14 }, (_, index) => localDay(new Date(today.getTime() - (13 - index) * DAY_MS)));
      const totals = new Map(days.map((day) => [day, 0]));
      const since = new Date(today.getTime() - 15 * DAY_MS).toISOString();
      const recent = await sql.all<{ tokens: number; created_at: string }>(
        'SELECT tokens, created_at FROM usage WHERE user_id = ? AND created_at >= ?',
        [userId, since],
      );
      for (const row of recent) {
        const day = localDay(new Date(row.created_at));
        if (totals.has(day)) totals.set(day, totals.get(day)! + row.tokens);
      }
      return {
        total: items.reduce((sum, item) => sum + item.total, 0),
        items,
        daily: days.map((date) => ({ date, total: totals.get(date)! })),
      };
    },
  };
}
