import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { silentLog } from '../log.ts';
import { TEST_STORE, testDatabaseUrl } from '../../../testing/service.ts';
import { openDatabase } from './database.ts';
import { createStores, type Stores } from './index.ts';
import type { Database } from './sql.ts';

// Requests of one user (a double click, or two instances) reach the store at the same moment; each
// pair below starts both before either has answered.
describe(`${TEST_STORE} stores under writes at the same moment`, () => {
  let dir: string;
  let db: Database;
  let stores: Stores;
  const newUser = async (mobile: string) => Number((await stores.users.findOrCreate(mobile)).user.id);

  beforeEach(async () => {
    dir = fs.mkdtempSync(path.join(os.tmpdir(), 'qurel-concurrent-'));
    db = await openDatabase({ databaseUrl: await testDatabaseUrl(dir), dataDir: dir }, silentLog);
    stores = createStores(db);
    // Connections already open, so that neither of a pair waits for one while the other runs.
    await Promise.all(Array.from({ length: 4 }, () => db.get('SELECT 1 AS one')));
  });
  afterEach(async () => {
    await db.close();
    fs.rmSync(dir, { recursive: true, force: true });
  });

  const sendCode = (mobile: string) =>
    stores.sms.send({
      mobile,
      address: '203.0.113.0',
      codeHash: 'hash',
      sentAt: 1000,
      expiresAt: 999_999_999_999,
      resendAfter: 0,
      day: 20_000,
      limits: { perMobileDaily: 0, perAddressDaily: 0 },
    });

  it('keeps both of two answers scored at once in one review item', async () => {
    const userId = await newUser('13600000009');
    const [question] = await stores.questions.createMany(userId, [{ job: null, category: 'predicted', importance: 1, content: '讲讲你的项目', answer_guide: '' }]);
    const poor = { score: 20, reason: '没有内容', source: 'practice' as const };
    await Promise.all([stores.reviewPlan.recordScore(userId, Number(question.id), poor), stores.reviewPlan.recordScore(userId, Number(question.id), poor)]);
    const items = await stores.reviewPlan.list(userId);
    expect(items).toHaveLength(1);
    expect(items[0].scores.map((entry) => entry.score)).toEqual([20, 20]);
  });

  it('creates one account for a number signing in twice at once', async () => {
    const [first, second] = await Promise.all([stores.users.findOrCreate('13600000001'), stores.users.findOrCreate('13600000001')]);
    expect(first.user.id).toBe(second.user.id);
    expect([first.created, second.created].sort()).toEqual([false, true]);
  });

  it('uses a sign-in code up once, even for a sign-in that read it before', async () => {
    await sendCode('13600000002');
    const [first, second] = await Promise.all([stores.sms.consume('13600000002', 'hash'), stores.sms.consume('13600000002', 'hash')]);
    expect([first, second].sort()).toEqual([false, true]);
  });

  it('counts every wrong code and ends the code, once, at the limit', async () => {
    await sendCode('13600000003');
    const ended = await Promise.all(Array.from({ length: 6 }, () => stores.sms.recordFailure('13600000003', 'hash', 5)));
    expect(ended.filter(Boolean)).toHaveLength(1);
    expect(await stores.sms.get('13600000003')).toMatchObject({ code_hash: '', expires_at: 0, failed_attempts: 5 });
  });

  it('never sends past a daily limit, however many ask at once', async () => {
    const limits = { perMobileDaily: 3, perAddressDaily: 4 };
    const send = (mobile: string, address: string, n: number) =>
      stores.sms.send({ mobile, address, codeHash: `hash${n}`, sentAt: 1000 + n, expiresAt: 999_999, resendAfter: 2000, day: 20_000, limits });
    // One number asked again and again (each past the resend interval): three codes, then the number's limit.
    const again = await Promise.all(Array.from({ length: 6 }, (_, n) => send('13600000005', '203.0.113.1', n)));
    expect(again.sort()).toEqual([null, null, null, 'mobile-daily', 'mobile-daily', 'mobile-daily'].sort());
    // Many numbers from one address: four codes, then the address's limit; a refused send stores no code.
    const many = await Promise.all(Array.from({ length: 8 }, (_, n) => send(`1360000010${n}`, '203.0.113.2', n)));
    expect(many.filter((refusal) => refusal === null)).toHaveLength(4);
    expect(many.filter((refusal) => refusal === 'address-daily')).toHaveLength(4);
    const stored = await Promise.all(Array.from({ length: 8 }, (_, n) => stores.sms.get(`1360000010${n}`)));
    expect(stored.filter((row) => row !== null)).toHaveLength(4);
    // The next day counts afresh.
    expect(await stores.sms.send({ mobile: '13600000109', address: '203.0.113.2', codeHash: 'h', sentAt: 1, expiresAt: 2, resendAfter: 2, day: 20_001, limits })).toBeNull();
  });

  it('charges the same interview seconds once', async () => {
    const userId = await newUser('13600000004');
    const interview = await stores.interviews.create(userId, { job: 0, job_title: '前端工程师', job_company: '', interview_type: 'text' });
    const before = await stores.quota.secondsRemaining(userId);
    const charge = () =>
      stores.together(async (tx) => {
        if (await tx.interviews.moveCharged(userId, Number(interview.id), 0, 90)) await tx.quota.chargeSeconds(userId, 90);
      });
    await Promise.all([charge(), charge()]);
    expect(await stores.quota.secondsRemaining(userId)).toBe(before - 90);
  });

  it('keeps one resume per user when the online resume is made twice at once', async () => {
    const userId = await newUser('13600000005');
    await Promise.all([stores.resumes.createOnline(userId, { name: '张三' }), stores.resumes.createOnline(userId, { name: '张三' })]);
    expect(await stores.resumes.list(userId)).toHaveLength(1);
  });

  it('extends the membership by both month cards paid at once', async () => {
    const userId = await newUser('13600000006');
    const monthCard = { id: 'month', name: '月卡', amount_fen: 100, price: 1, minutes: 0, member_days: 30, token_limit: 0 };
    await stores.quota.get(userId);
    const paidAt = Date.now();
    await Promise.all([stores.quota.credit(userId, monthCard), stores.quota.credit(userId, monthCard)]);
    const days = (Date.parse((await stores.quota.get(userId)).member_expire_at!) - paidAt) / (24 * 3600 * 1000);
    expect(Math.round(days)).toBe(60);
  });
});
