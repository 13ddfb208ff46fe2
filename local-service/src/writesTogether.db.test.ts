import path from 'node:path';
import Database from 'better-sqlite3';
import pg from 'pg';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { InterviewRecord, PaymentOrder, QuotaRecord } from '../../contract/records/index.ts';
import { DATABASE_FILE } from './store/database.ts';
import { startService, type TestService } from '../../testing/service.ts';

/** The service's database as the test reaches it from outside, to make one table refuse writes. */
interface Refusals {
  refuse(table: string, action: 'INSERT' | 'UPDATE', when?: string): Promise<void>;
  allow(): Promise<void>;
  count(table: string, where?: string): Promise<number>;
  newestFeedback(): Promise<unknown>;
  close(): Promise<void>;
}

function sqliteRefusals(file: string): Refusals {
  const db = new Database(file);
  return {
    refuse: async (table, action, when = 'TRUE') =>
      void db.exec(`CREATE TRIGGER refuse BEFORE ${action} ON ${table} WHEN ${when} BEGIN SELECT RAISE(ABORT, 'refused'); END`),
    allow: async () => void db.exec('DROP TRIGGER IF EXISTS refuse'),
    count: async (table, where = 'TRUE') => (db.prepare(`SELECT COUNT(*) AS n FROM ${table} WHERE ${where}`).get() as { n: number }).n,
    newestFeedback: async () => db.prepare('SELECT replied_at FROM feedbacks ORDER BY id DESC LIMIT 1').get(),
    close: async () => void db.close(),
  };
}

async function postgresRefusals(url: string): Promise<Refusals> {
  const client = new pg.Client({ connectionString: url });
  await client.connect();
  await client.query(`CREATE FUNCTION refuse() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'refused'; END $$`);
  let refused: string | null = null;
  return {
    async refuse(table, action, when = 'TRUE') {
      await client.query(`CREATE TRIGGER refuse BEFORE ${action} ON ${table} FOR EACH ROW WHEN (${when}) EXECUTE FUNCTION refuse()`);
      refused = table;
    },
    async allow() {
      if (refused) await client.query(`DROP TRIGGER IF EXISTS refuse ON ${refused}`);
      refused = null;
    },
    count: async (table, where = 'TRUE') => Number((await client.query(`SELECT COUNT(*) AS n FROM ${table} WHERE ${where}`)).rows[0].n),
    newestFeedback: async () => (await client.query('SELECT replied_at FROM feedbacks ORDER BY id DESC LIMIT 1')).rows[0],
    close: () => client.end(),
  };
}

// A trigger that refuses the second write of a pair stands in for the service dying between the two:
// either both are stored or neither is.
describe('writes that belong together', () => {
  let service: TestService;
  let db: Refusals;
  const refuse = (table: string, action: 'INSERT' | 'UPDATE', when?: string) => db.refuse(table, action, when);
  const allow = () => db.allow();
  const count = (table: string) => db.count(table);

  beforeAll(async () => {
    service = await startService();
    db = service.databaseUrl ? await postgresRefusals(service.databaseUrl) : sqliteRefusals(path.join(service.dataDir, DATABASE_FILE));
  });
  afterAll(async () => {
    await db.close();
    await service.close();
  });

  it('marks an order paid only together with its credit', async () => {
    const token = await service.signIn('13500000001');
    const quota = async () => (await service.call<QuotaRecord>('GET', 'quota/', undefined, token)).data;
    const order = (await service.call<PaymentOrder>('POST', 'payments/create/', { product_id: 'minutes_50' }, token)).data;
    const before = await quota();
    await refuse('quotas', 'UPDATE');
    expect((await service.call('POST', `/dev/payments/${order.id}/pay`)).status).toBe(500);
    await allow();
    expect((await service.call<PaymentOrder>('GET', `payments/${order.id}/`, undefined, token)).data.status).toBe('pending');
    expect((await service.call<PaymentOrder>('POST', `/dev/payments/${order.id}/pay`)).data.status).toBe('paid');
    expect((await quota()).interview_minutes_remaining).toBe((before.interview_minutes_remaining ?? 0) + 50);
  });

  it.each([
    ['its usage record', 'usage', 'INSERT'],
    ['the token count', 'quotas', 'UPDATE'],
  ] as const)('keeps an interview turn only together with %s', async (_name, table, action) => {
    const token = await service.signIn(`1350000010${table.length}`);
    const job = (await service.call<{ id: number }>('POST', 'jobs/', { title: '前端工程师', jd_text: '负责前端开发' }, token)).data;
    const interview = (await service.call<InterviewRecord>('POST', 'interviews/', { job: job.id, interview_type: 'text' }, token)).data;
    const turns = async () => (await service.call<InterviewRecord>('GET', `interviews/${interview.id}/`, undefined, token)).data.transcript?.length;
    // Charging the elapsed minutes may write quotas too; let that happen before the refusal.
    await service.call('POST', `interviews/${interview.id}/reply/`, { answer: '' }, token);
    const shown = await turns();
    const used = await count('usage');
    await refuse(table, action);
    expect((await service.call('POST', `interviews/${interview.id}/reply/`, { answer: '我做过性能优化，首屏快了一半' }, token)).status).toBe(500);
    await allow();
    expect([await turns(), await count('usage')]).toEqual([shown, used]);
  });

  it('charges the review of a finished interview only together with its completion', async () => {
    const token = await service.signIn('13500000200');
    const job = (await service.call<{ id: number }>('POST', 'jobs/', { title: '前端工程师', jd_text: '负责前端开发' }, token)).data;
    const interview = (await service.call<InterviewRecord>('POST', 'interviews/', { job: job.id, interview_type: 'text' }, token)).data;
    const used = await count('usage');
    await refuse('interviews', 'UPDATE', "NEW.status = 'completed'");
    expect((await service.call('POST', `interviews/${interview.id}/finish/`, {}, token)).status).toBe(500);
    await allow();
    expect(await count('usage')).toBe(used);
    const finished = (await service.call<InterviewRecord>('POST', `interviews/${interview.id}/finish/`, {}, token)).data;
    expect([finished.status, await count('usage')]).toEqual(['completed', used + 1]);
  });

  it.each([
    ['generated questions', 'questions/generate/', (job: number) => ({ job, category: 'frequent', count: 5 }), 'usage', 'questions'],
    ['a resume report', 'resumes/analyze-text/', () => ({ text: '张三\n前端工程师，五年 React 经验，负责性能优化' }), 'analyses', 'usage'],
  ] as const)('stores %s only together with their usage', async (_name, route, body, refused, table) => {
    const token = await service.signIn(`135000003${String(route.length).padStart(2, '0')}`);
    const job = (await service.call<{ id: number }>('POST', 'jobs/', { title: '前端工程师', jd_text: '负责前端开发\n熟悉 React' }, token)).data;
    const stored = await count(table);
    await refuse(refused, 'INSERT');
    expect((await service.call('POST', route, body(job.id), token)).status).toBe(500);
    await allow();
    expect(await count(table)).toBe(stored);
    expect((await service.call('POST', route, body(job.id), token)).status).toBe(200);
    expect(await count(table)).toBeGreaterThan(stored);
  });

  it('marks a feedback replied only together with the reply notice', async () => {
    await service.call('POST', 'feedbacks/', { content: '希望支持深色模式' }, await service.signIn('13500000400'));
    await refuse('notices', 'INSERT');
    expect((await service.call('POST', '/dev/feedbacks/reply', { mobile: '13500000400', content: '已安排' })).status).toBe(500);
    await allow();
    expect(await db.newestFeedback()).toEqual({ replied_at: null });
  });

  it('never stores an interview without the interviewer\'s plan, even when a later write fails', async () => {
    const token = await service.signIn('13500000500');
    const job = (await service.call<{ id: number }>('POST', 'jobs/', { title: '前端工程师', jd_text: '负责前端开发' }, token)).data;
    await refuse('interviews', 'UPDATE');
    await service.call('POST', 'interviews/', { job: job.id, interview_type: 'text' }, token);
    await allow();
    expect(await db.count('interviews', "script = '{}'")).toBe(0);
  });
});
