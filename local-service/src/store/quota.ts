import type { ProductRecord, QuotaRecord } from '../../../interface/service/records.ts';
import { FREE_ALLOWANCE } from '../products.ts';
import type { Db } from './database.ts';

interface QuotaRow {
  user_id: number;
  member_level: string;
  member_expire_at: string | null;
  interview_seconds_remaining: number;
  token_used: number;
  token_limit: number;
}

export interface QuotaSettings {
  interview_minutes_remaining?: number;
  token_used?: number;
  token_limit?: number;
  member_level?: string;
}

const DAY_MS = 24 * 3600 * 1000;

const isMember = (row: QuotaRow): boolean =>
  row.member_level === 'pro' && (row.member_expire_at === null || Date.parse(row.member_expire_at) > Date.now());

export function quotaStore(db: Db) {
  const get = db.prepare<[number], QuotaRow>('SELECT * FROM quotas WHERE user_id = ?');
  const row = (userId: number): QuotaRow => {
    db.prepare(
      'INSERT OR IGNORE INTO quotas (user_id, interview_seconds_remaining, token_limit) VALUES (?, ?, ?)',
    ).run(userId, FREE_ALLOWANCE.minutes * 60, FREE_ALLOWANCE.tokens);
    return get.get(userId)!;
  };
  return {
    get(userId: number): QuotaRecord {
      const quota = row(userId);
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
    },
    isMember: (userId: number): boolean => isMember(row(userId)),
    secondsRemaining: (userId: number): number => row(userId).interview_seconds_remaining,
    tokensLeft(userId: number): number {
      const quota = row(userId);
      return quota.token_limit - quota.token_used;
    },
    chargeSeconds(userId: number, seconds: number): void {
      row(userId);
      db.prepare(
        'UPDATE quotas SET interview_seconds_remaining = MAX(0, interview_seconds_remaining - ?) WHERE user_id = ?',
      ).run(seconds, userId);
    },
    addTokens(userId: number, tokens: number): void {
      row(userId);
      db.prepare('UPDATE quotas SET token_used = token_used + ? WHERE user_id = ?').run(tokens, userId);
    },
    credit(userId: number, product: ProductRecord): void {
      const quota = row(userId);
      const tokens = product.token_limit + (product.bonus_tokens ?? 0);
      let expire = quota.member_expire_at;
      let level = quota.member_level;
      if (product.member_days > 0) {
        const from = isMember(quota) && expire ? Math.max(Date.parse(expire), Date.now()) : Date.now();
        expire = new Date(from + product.member_days * DAY_MS).toISOString();
        level = 'pro';
      }
      db.prepare(
        `UPDATE quotas SET interview_seconds_remaining = interview_seconds_remaining + ?, token_limit = token_limit + ?,
           member_level = ?, member_expire_at = ? WHERE user_id = ?`,
      ).run(product.minutes * 60, tokens, level, expire, userId);
    },
    set(userId: number, settings: QuotaSettings): QuotaRecord {
      const quota = row(userId);
      let level = quota.member_level;
      let expire = quota.member_expire_at;
      if (settings.member_level !== undefined) {
        level = settings.member_level === 'pro' ? 'pro' : 'free';
        expire = level === 'pro' ? new Date(Date.now() + 30 * DAY_MS).toISOString() : null;
      }
      db.prepare(
        `UPDATE quotas SET interview_seconds_remaining = ?, token_used = ?, token_limit = ?, member_level = ?, member_expire_at = ?
         WHERE user_id = ?`,
      ).run(
        settings.interview_minutes_remaining !== undefined ? Math.round(settings.interview_minutes_remaining * 60) : quota.interview_seconds_remaining,
        settings.token_used ?? quota.token_used,
        settings.token_limit ?? quota.token_limit,
        level,
        expire,
        userId,
      );
      return this.get(userId);
    },
  };
}

export type QuotaStore = ReturnType<typeof quotaStore>;
