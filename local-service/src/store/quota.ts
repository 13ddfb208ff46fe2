import type { ProductRecord, QuotaRecord } from '../../../contract/records/account.ts';
import type { DevQuotaBody } from '../../../contract/records/dev.ts';
import { FREE_ALLOWANCE } from '../products.ts';
import type { Sql } from './sql.ts';
import { withUserHeld } from './users.ts';

interface QuotaRow {
  user_id: number;
  member_level: string;
  member_expire_at: string | null;
  interview_seconds_remaining: number;
  token_used: number;
  token_limit: number;
}

/** A quota set by hand (development only); members left out stay as they are. */
export type QuotaSettings = Omit<DevQuotaBody, 'mobile'>;

const DAY_MS = 24 * 3600 * 1000;

const isMember = (row: QuotaRow): boolean =>
  row.member_level === 'pro' && (row.member_expire_at === null || Date.parse(row.member_expire_at) > Date.now());

const toRecord = (quota: QuotaRow): QuotaRecord => {
  const member = isMember(quota);
  return {
    member_level: member ? 'pro' : 'free',
    member_expire_at: member ? quota.member_expire_at : null,
    // Minutes are charged by the second; a started minute still counts as available.
    interview_minutes_remaining: Math.ceil(quota.interview_seconds_remaining / 60),
    interview_seconds_remaining: quota.interview_seconds_remaining,
    token_used: quota.token_used,
    token_limit: quota.token_limit,
  };
};

/** A user's quota row, made with the free allowance on first use. */
async function quotaRow(sql: Sql, userId: number): Promise<QuotaRow> {
  await sql.run(
    'INSERT INTO quotas (user_id, interview_seconds_remaining, token_limit) VALUES (?, ?, ?) ON CONFLICT (user_id) DO NOTHING',
    [userId, FREE_ALLOWANCE.minutes * 60, FREE_ALLOWANCE.tokens],
  );
  return (await sql.get<QuotaRow>('SELECT * FROM quotas WHERE user_id = ?', [userId]))!;
}

export function quotaStore(sql: Sql) {
  const row = (userId: number) => quotaRow(sql, userId);
  /** Changes computed from the row just read, so no other change may land in between. */
  const change = <T>(userId: number, work: (tx: Sql, quota: QuotaRow) => Promise<T>) =>
    withUserHeld(sql, userId, async (tx) => work(tx, await quotaRow(tx, userId)));
  return {
    get: async (userId: number): Promise<QuotaRecord> => toRecord(await row(userId)),
    isMember: async (userId: number): Promise<boolean> => isMember(await row(userId)),
    secondsRemaining: async (userId: number): Promise<number> => (await row(userId)).interview_seconds_remaining,
    async tokensLeft(userId: number): Promise<number> {
      const quota = await row(userId);
      return quota.token_limit - quota.token_used;
    },
    async chargeSeconds(userId: number, seconds: number): Promise<void> {
      await row(userId);
      await sql.run(
        `UPDATE quotas SET interview_seconds_remaining =
           CASE WHEN interview_seconds_remaining > ? THEN interview_seconds_remaining - ? ELSE 0 END
         WHERE user_id = ?`,
        [seconds, seconds, userId],
      );
    },
    async addTokens(userId: number, tokens: number): Promise<void> {
      await row(userId);
      await sql.run('UPDATE quotas SET token_used = token_used + ? WHERE user_id = ?', [tokens, userId]);
    },
    credit(userId: number, product: ProductRecord): Promise<void> {
      return change(userId, async (tx, quota) => {
        const tokens = product.token_limit + (product.bonus_tokens ?? 0);
        let expire = quota.member_expire_at;
        let level = quota.member_level;
        if (product.member_days > 0) {
          const from = isMember(quota) && expire ? Math.max(Date.parse(expire), Date.now()) : Date.now();
          expire = new Date(from + product.member_days * DAY_MS).toISOString();
          level = 'pro';
        }
        await tx.run(
          `UPDATE quotas SET interview_seconds_remaining = interview_seconds_remaining + ?, token_limit = token_limit + ?,
             member_level = ?, member_expire_at = ? WHERE user_id = ?`,
          [product.minutes * 60, tokens, level, expire, userId],
        );
      });
    },
    set(userId: number, settings: QuotaSettings): Promise<QuotaRecord> {
      return change(userId, async (tx, quota) => {
        let level = quota.member_level;
        let expire = quota.member_expire_at;
        if (settings.member_level !== undefined) {
          level = settings.member_level === 'pro' ? 'pro' : 'free';
          expire = level === 'pro' ? new Date(Date.now() + 30 * DAY_MS).toISOString() : null;
        }
        await tx.run(
          `UPDATE quotas SET interview_seconds_remaining = ?, token_used = ?, token_limit = ?, member_level = ?, member_expire_at = ?
           WHERE user_id = ?`,
          [
            settings.interview_minutes_remaining !== undefined
              ? Math.round(settings.interview_minutes_remaining * 60)
              : quota.interview_seconds_remaining,
            settings.token_used ?? quota.token_used,
            settings.token_limit ?? quota.token_limit,
            level,
            expire,
            userId,
          ],
        );
        return toRecord(await quotaRow(tx, userId));
      });
    },
  };
}

export type QuotaStore = ReturnType<typeof quotaStore>;
