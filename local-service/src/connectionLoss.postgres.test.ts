// A service process on PostgreSQL whose connections the server ends (`pg_terminate_backend`, as a
// restart or an administrator does) while writes are under way: the process lives on, the requests
// caught in the loss fail with a clear message, and the next ones succeed.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { randomBytes } from 'node:crypto';
import pg from 'pg';
import { afterAll, beforeAll, describe, expect, inject, it } from 'vitest';
import type { JobRecord } from '../../contract/records/jobs.ts';
import { callService, signInByLog, spawnService, started, type ChildService } from '../../testing/childService.ts';
import { freshDatabaseUrl } from '../../testing/postgresCluster.ts';
import type { Answer } from '../../testing/service.ts';


const LOST = '数据库连接中断，请稍后重试';
const LOAD_MS = 4000;
const WRITERS = 12;

describe('a service whose database connections are ended under write load', () => {
  let dataDir: string;
  let databaseUrl: string;
  let service: ChildService;
  let admin: pg.Client;

  const call = <T>(method: string, route: string, body?: unknown, token?: string) => callService<T>(service, method, route, { body, token });

  const signIn = (mobile: string) => signInByLog(service, mobile);

  beforeAll(async () => {
    dataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'qurel-connection-loss-'));
    databaseUrl = await freshDatabaseUrl();
    const outcome = await spawnService(dataDir, {
      LOCAL_SERVICE_DATABASE_URL: databaseUrl,
      LOCAL_SERVICE_JWT_SECRET: randomBytes(36).toString('base64url'),
      LOCAL_SERVICE_SMS_CODE: '',
    });
    if (!started(outcome)) throw new Error(`the service did not start: ${outcome.output}`);
    service = outcome;
    // From the cluster's own database, so the terminating session is never one of those it ends.
    admin = new pg.Client({ connectionString: inject('postgresAdminUrl') });
    await admin.connect();
  }, 60_000);

  afterAll(async () => {
    await admin?.end();
    await service?.kill();
    fs.rmSync(dataDir, { recursive: true, force: true });
  });

  it('keeps the process, fails only the requests caught in the loss, and answers the next ones', async () => {
    const token = await signIn('13800000071');
    const answers: Answer[] = [];
    const stopAt = Date.now() + LOAD_MS;
    // Each writer posts jobs one after another; a job is written in a transaction with its usage.
    const writers = Array.from({ length: WRITERS }, async (_, writer) => {
      for (let n = 0; Date.now() < stopAt; n += 1) {
        const answer = await call('POST', 'jobs/', { title: `岗位 ${writer}-${n}`, jd_text: '负责后端开发\n熟悉 PostgreSQL' }, token).catch(
          (error: Error): Answer => ({ status: 0, code: 0, msg: `no answer: ${String(error.cause ?? error)}`, data: null }),
        );
        answers.push(answer);
        if (answer.status === 0) break;
      }
    });
    let terminated = 0;
    const terminator = (async () => {
      while (Date.now() < stopAt) {
        const ended = await admin.query<{ pid: number }>(
          // Chosen first, so the server never weighs ending a session of another database.
          `WITH sessions AS MATERIALIZED (SELECT pid FROM pg_stat_activity WHERE datname = $1 AND pid <> pg_backend_pid())
           SELECT pid FROM sessions WHERE pg_terminate_backend(pid)`,
          [new URL(databaseUrl).pathname.slice(1)],
        );
        terminated += ended.rowCount ?? 0;
        await new Promise((resolve) => setTimeout(resolve, 50));
      }
    })();
    await Promise.all([...writers, terminator]);

    expect(service.process.exitCode).toBeNull();
    expect(service.process.signalCode).toBeNull();
    expect(terminated).toBeGreaterThan(0);
    const failed = answers.filter((answer) => answer.code !== 2000);
    expect(failed.length).toBeGreaterThan(0);
    expect(answers.length - failed.length).toBeGreaterThan(0);
    // Every request caught in the loss ends with the same clear answer, none with an internal error.
    expect(new Set(failed.map((answer) => `${answer.status} ${answer.msg}`))).toEqual(new Set([`503 ${LOST}`]));
    expect(service.output()).not.toMatch(/Unhandled|uncaught/i);

    // Once the server stops ending connections, every request succeeds again.
    const after = await Promise.all(
      Array.from({ length: 20 }, (_, n) => call<JobRecord>('POST', 'jobs/', { title: `之后 ${n}`, jd_text: '负责数据平台' }, token)),
    );
    expect(after.filter((answer) => answer.code !== 2000)).toEqual([]);
    const jobs = await call<JobRecord[]>('GET', 'jobs/', undefined, token);
    expect(jobs.data.filter((job) => job.title.startsWith('之后 '))).toHaveLength(20);
    expect(await signIn('13800000072')).not.toBe('');
  }, 60_000);
});
