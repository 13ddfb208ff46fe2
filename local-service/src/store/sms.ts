import type { Sql } from './sql.ts';

interface SmsRow {
  mobile: string;
  code_hash: string;
  expires_at: number;
  sent_at: number;
  failed_attempts: number;
}

/** How many codes one number, and one client address, may be sent per day; 0 means no limit. */
export interface SmsLimits {
  perMobileDaily: number;
  perAddressDaily: number;
}

/** Why a code was not sent: another one went out within the resend interval, or a daily limit is reached. */
export type SendRefusal = 'too-soon' | 'mobile-daily' | 'address-daily';

export interface CodeToSend {
  mobile: string;
  /** The client's network address. */
  address: string;
  codeHash: string;
  sentAt: number;
  expiresAt: number;
  /** A code sent after this moment is still too recent to send another. */
  resendAfter: number;
  /** The day the sending counts on. */
  day: number;
  limits: SmsLimits;
}

class Refused extends Error {
  constructor(readonly reason: SendRefusal) {
    super(reason);
  }
}

/**
 * Counts one more code for the sender on that day unless the limit is reached; answers whether it
 * was counted. One statement, so senders at the same moment (on any instance) never pass the limit.
 */
async function countSend(sql: Sql, sender: string, day: number, limit: number): Promise<boolean> {
  if (limit <= 0) return true;
  const changes = await sql.run(
    `INSERT INTO sms_sends (day, sender, count) VALUES (?, ?, 1)
     ON CONFLICT (day, sender) DO UPDATE SET count = sms_sends.count + 1 WHERE sms_sends.count < ?`,
    [day, sender, limit],
  );
  return changes > 0;
}

export function smsStore(sql: Sql) {
  /**
   * Stores a new code unless one was sent after `resendAfter`; answers whether it was stored, so two
   * requests at once (on any instance) never both send.
   */
  const saveCode = async (on: Sql, mobile: string, codeHash: string, sentAt: number, expiresAt: number, resendAfter: number) =>
    (await on.run(
      `INSERT INTO sms_codes (mobile, code_hash, sent_at, expires_at, failed_attempts)
       VALUES (?, ?, ?, ?, 0)
       ON CONFLICT (mobile) DO UPDATE SET code_hash = excluded.code_hash, sent_at = excluded.sent_at,
         expires_at = excluded.expires_at, failed_attempts = 0
       WHERE sms_codes.sent_at <= ?`,
      [mobile, codeHash, sentAt, expiresAt, resendAfter],
    )) > 0;

  return {
    async get(mobile: string): Promise<SmsRow | null> {
      return (await sql.get<SmsRow>('SELECT * FROM sms_codes WHERE mobile = ?', [mobile])) ?? null;
    },
    /**
     * Stores a new code and counts it against the number's and the address's daily limits, all or
     * nothing; answers why it was refused, or null when the code may go out.
     */
    async send(code: CodeToSend): Promise<SendRefusal | null> {
      // Counts of days before yesterday can no longer refuse anything.
      await sql.run('DELETE FROM sms_sends WHERE day < ?', [code.day - 1]);
      try {
        await sql.together(async (tx) => {
          if (!(await saveCode(tx, code.mobile, code.codeHash, code.sentAt, code.expiresAt, code.resendAfter))) throw new Refused('too-soon');
          if (!(await countSend(tx, `mobile:${code.mobile}`, code.day, code.limits.perMobileDaily))) throw new Refused('mobile-daily');
          if (!(await countSend(tx, `address:${code.address}`, code.day, code.limits.perAddressDaily))) throw new Refused('address-daily');
        });
        return null;
      } catch (error) {
        if (error instanceof Refused) return error.reason;
        throw error;
      }
    },
    /**
     * Counts a wrong guess at the code that was checked; the guess that reaches the limit ends that
     * code (a new one can be asked for at once). Answers whether the code is now ended. One
     * statement, so no guess is lost.
     */
    async recordFailure(mobile: string, codeHash: string, maxAttempts: number): Promise<boolean> {
      const row = await sql.get<{ failed_attempts: number }>(
        `UPDATE sms_codes SET
           failed_attempts = failed_attempts + 1,
           code_hash = CASE WHEN failed_attempts + 1 >= ? THEN '' ELSE code_hash END,
           expires_at = CASE WHEN failed_attempts + 1 >= ? THEN 0 ELSE expires_at END
         WHERE mobile = ? AND code_hash = ?
         RETURNING failed_attempts`,
        [maxAttempts, maxAttempts, mobile, codeHash],
      );
      return row !== undefined && row.failed_attempts >= maxAttempts;
    },
    /** Uses up the code that was checked; false when another sign-in used it first. */
    async consume(mobile: string, codeHash: string): Promise<boolean> {
      return (
        (await sql.run(
          `UPDATE sms_codes SET code_hash = '', failed_attempts = 0, expires_at = 0 WHERE mobile = ? AND code_hash = ?`,
          [mobile, codeHash],
        )) > 0
      );
    },
    async clear(mobile: string): Promise<void> {
      await sql.run(`UPDATE sms_codes SET code_hash = '', failed_attempts = 0, expires_at = 0 WHERE mobile = ?`, [mobile]);
    },
  };
}

export type SmsStore = ReturnType<typeof smsStore>;
