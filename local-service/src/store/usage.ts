import type { TokenUsageReport } from '../../../interface/service/records.ts';
import { now, type Db } from './database.ts';

const DAY_MS = 24 * 3600 * 1000;

const localDay = (time: Date): string => {
  const pad = (n: number) => String(n).padStart(2, '0');
  return `${time.getFullYear()}-${pad(time.getMonth() + 1)}-${pad(time.getDate())}`;
};

export function usageStore(db: Db) {
  return {
    record(userId: number, source: string, tokens: number): void {
      db.prepare('INSERT INTO usage (user_id, source, tokens, created_at) VALUES (?, ?, ?, ?)').run(userId, source, tokens, now());
    },
    /** Totals, per-feature items (largest first) and the last 14 local days, oldest first. */
    report(userId: number): Pick<TokenUsageReport, 'total' | 'items' | 'daily'> {
      const items = db
        .prepare<[number], { source: string; total: number }>(
          'SELECT source, SUM(tokens) AS total FROM usage WHERE user_id = ? GROUP BY source ORDER BY total DESC, source',
        )
        .all(userId);
      const today = new Date();
      const days = Array.from({ length: 14 }, (_, index) => localDay(new Date(today.getTime() - (13 - index) * DAY_MS)));
      const totals = new Map(days.map((day) => [day, 0]));
      const since = new Date(today.getTime() - 15 * DAY_MS).toISOString();
      for (const row of db
        .prepare<[number, string], { tokens: number; created_at: string }>(
          'SELECT tokens, created_at FROM usage WHERE user_id = ? AND created_at >= ?',
        )
        .all(userId, since)) {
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
