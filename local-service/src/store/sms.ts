import type { Db } from './database.ts';

interface SmsRow {
  mobile: string;
  code_hash: string;
  expires_at: number;
  sent_at: number;
  failed_attempts: number;
  locked_until: number;
}

export function smsStore(db: Db) {
  const get = db.prepare<[string], SmsRow>('SELECT * FROM sms_codes WHERE mobile = ?');
  return {
    get(mobile: string): SmsRow | null {
      return get.get(mobile) ?? null;
    },
    saveCode(mobile: string, codeHash: string, sentAt: number, expiresAt: number): void {
      db.prepare(
        `INSERT INTO sms_codes (mobile, code_hash, sent_at, expires_at, failed_attempts, locked_until)
         VALUES (?, ?, ?, ?, 0, 0)
         ON CONFLICT(mobile) DO UPDATE SET code_hash = excluded.code_hash, sent_at = excluded.sent_at,
           expires_at = excluded.expires_at, failed_attempts = 0`,
      ).run(mobile, codeHash, sentAt, expiresAt);
    },
    recordFailure(mobile: string, maxAttempts: number, lockUntil: number): void {
      db.prepare(`UPDATE sms_codes SET failed_attempts = failed_attempts + 1 WHERE mobile = ?`).run(mobile);
      // Too many wrong codes burn the current code and lock the number for a while.
      db.prepare(
        `UPDATE sms_codes SET code_hash = '', locked_until = ?, failed_attempts = 0
         WHERE mobile = ? AND failed_attempts >= ?`,
      ).run(lockUntil, mobile, maxAttempts);
    },
    consume(mobile: string): void {
      db.prepare(`UPDATE sms_codes SET code_hash = '', failed_attempts = 0, expires_at = 0 WHERE mobile = ?`).run(mobile);
    },
  };
}

export type SmsStore = ReturnType<typeof smsStore>;
