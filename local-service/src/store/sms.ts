import type { Sql } from './sql.ts';

interface SmsRow {
  mobile: string;
  code_hash: string;
  expires_at: number;
  sent_at: number;
  failed_attempts: number;
  locked_until: number;
}

export function smsStore(sql: Sql) {
  return {
    async get(mobile: string): Promise<SmsRow | null> {
      return (await sql.get<SmsRow>('SELECT * FROM sms_codes WHERE mobile = ?', [mobile])) ?? null;
    },
    /**
     * Stores a new code unless one was sent after `resendAfter` or the number is locked; answers whether
     * it was stored, so two requests at once (on any instance) never both send.
     */
    async saveCode(mobile: string, codeHash: string, sentAt: number, expiresAt: number, resendAfter: number): Promise<boolean> {
      const changes = await sql.run(
        `INSERT INTO sms_codes (mobile, code_hash, sent_at, expires_at, failed_attempts, locked_until)
         VALUES (?, ?, ?, ?, 0, 0)
         ON CONFLICT (mobile) DO UPDATE SET code_hash = excluded.code_hash, sent_at = excluded.sent_at,
           expires_at = excluded.expires_at, failed_attempts = 0
         WHERE sms_codes.sent_at <= ? AND sms_codes.locked_until <= ?`,
        [mobile, codeHash, sentAt, expiresAt, resendAfter, sentAt],
      );
      return changes > 0;
    },
    /** Counts a wrong code; too many burn the current code and lock the number for a while. One statement, so no guess is lost. */
    async recordFailure(mobile: string, maxAttempts: number, lockUntil: number): Promise<void> {
      await sql.run(
        `UPDATE sms_codes SET
           code_hash = CASE WHEN failed_attempts + 1 >= ? THEN '' ELSE code_hash END,
           locked_until = CASE WHEN failed_attempts + 1 >= ? THEN ? ELSE locked_until END,
           failed_attempts = CASE WHEN failed_attempts + 1 >= ? THEN 0 ELSE failed_attempts + 1 END
         WHERE mobile = ?`,
        [maxAttempts, maxAttempts, lockUntil, maxAttempts, mobile],
      );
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
