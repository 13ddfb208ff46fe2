import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { silentLog } from '../log.ts';
import { TEST_STORE, testDatabaseUrl } from '../testing/service.ts';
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

  it('creates one account for a number signing in twice at once', async () => {
    const [first, second] = await Promise.all([stores.users.findOrCreate('13600000001'), stores.users.findOrCreate('13600000001')]);
    expect(first.user.id).toBe(second.user.id);
    expect([first.created, second.created].sort()).toEqual([false, true]);
  });

  it('uses a sign-in code up once, even for a sign-in that read it before', async () => {
    await stores.sms.saveCode('13600000002', 'hash', 1000, 999_999_999_999, 0);
    const [first, second] = await Promise.all([stores.sms.consume('13600000002', 'hash'), stores.sms.consume('13600000002', 'hash')]);
    expect([first, second].sort()).toEqual([false, true]);
  });

  it('counts every wrong code and locks the number at the limit', async () => {
    await stores.sms.saveCode('13600000003', 'hash', 1000, 999_999_999_999, 0);
    await Promise.all(Array.from({ length: 5 }, () => stores.sms.recordFailure('13600000003', 5, 7777)));
    expect(await stores.sms.get('13600000003')).toMatchObject({ code_hash: '', locked_until: 7777, failed_attempts: 0 });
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
