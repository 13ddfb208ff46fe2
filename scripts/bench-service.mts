// Local service under load: 50 signed-in users at once for 30 s (rule-based engine), on SQLite and on
// PostgreSQL with two instances sharing the load; then the SQLite load killed with SIGKILL and the
// service started again on the same data.
import { randomBytes } from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import autocannon from 'autocannon';
import { spawnService, started, type ChildService } from '../testing/childService.ts';
import { freshDatabaseUrl, startCluster } from '../testing/postgresCluster.ts';
import { startService } from '../testing/service.ts';
import { missingWrites, signIn, writeUntilGone, type Acknowledged } from '../testing/writeStream.ts';

const USERS = 50;
const SECONDS = Number(process.env.BENCH_SERVICE_SECONDS ?? 30);
const ANSWER = '我负责过一个前端性能优化项目，首先定位瓶颈，然后拆分打包，最后把首屏时间从 3 秒降到 1.2 秒，转化率提升了 8%。';

interface User {
  token: string;
  jobId: number;
  questionId: number;
}

async function start(dir: string, settings: Record<string, string> = {}): Promise<ChildService> {
  const service = await spawnService(dir, { LOCAL_SERVICE_DEV: '1', ...settings });
  if (!started(service)) throw new Error(`service did not start: ${service.output}`);
  return service;
}

async function call<T>(base: string, method: string, route: string, token: string | null, body?: unknown): Promise<T> {
  const headers: Record<string, string> = { 'Content-Type': 'application/json' };
  if (token) headers.Authorization = `JWT ${token}`;
  const response = await fetch(`${base}${route}`, { method, headers, body: body === undefined ? undefined : JSON.stringify(body) });
  const answer = (await response.json()) as { code: number; msg: string; data: T };
  if (answer.code !== 2000) throw new Error(`${method} ${route}: ${answer.msg}`);
  return answer.data;
}

/** Signed-in users with a job and a question each, and room in their quota for the whole run. */
async function prepareUsers(base: string): Promise<User[]> {
  return Promise.all(
    Array.from({ length: USERS }, async (_, n) => {
      const mobile = `1370000${String(n).padStart(4, '0')}`;
      const token = await signIn(base, mobile);
      await call(base, 'POST', '/dev/quota', null, { mobile, interview_minutes_remaining: 100000, token_limit: 1e12 });
      const job = await call<{ id: number }>(base, 'POST', '/api/app/jobs/', token, { title: '前端工程师', jd_text: '负责前端开发\n熟悉 React 和 TypeScript' });
      const question = await call<{ id: number }>(base, 'POST', '/api/app/questions/', token, { job: job.id, content: '介绍一个你做过的项目' });
      return { token, jobId: job.id, questionId: question.id };
    }),
  );
}

interface Context {
  user?: User;
  interviewId?: number;
}

/**
 * One user's round: lists, job and question writes, practice, and a short text interview. With several
 * instances the connections are spread evenly over them, each keeping to its own.
 */
// Without a callback autocannon answers its running instance, which is also a promise of the result.
type Load = autocannon.Instance & PromiseLike<autocannon.Result>;

function mixedLoad(bases: string | string[], users: User[], duration: number): Load {
  let next = 0;
  const json = (body: unknown) => JSON.stringify(body);
  const as = (context: Context, request: autocannon.Request, route: string, body?: unknown): autocannon.Request => {
    context.user ??= users[next++ % users.length];
    return {
      ...request,
      path: route,
      headers: { 'Content-Type': 'application/json', Authorization: `JWT ${context.user!.token}` },
      ...(body === undefined ? {} : { body: json(body) }),
    };
  };
  type Setup = (request: autocannon.Request, context: Context) => autocannon.Request;
  const step = (method: string, setup: Setup, onResponse?: (status: number, body: string, context: Context) => void) =>
    ({ method, setupRequest: setup, onResponse }) as unknown as autocannon.Request;
  return autocannon({
    // autocannon takes several URLs, though its typings name one.
    url: bases as string,
    connections: USERS,
    duration,
    initialContext: {},
    requests: [
      step('GET', (r, c) => as(c, r, '/api/app/jobs/')),
      step('GET', (r, c) => as(c, r, '/api/app/questions/')),
      step('POST', (r, c) => as(c, r, '/api/app/jobs/', { title: '后端工程师', jd_text: '负责服务端开发\n熟悉 Node.js 与 SQL' })),
      step('POST', (r, c) => as(c, r, '/api/app/questions/', { job: c.user?.jobId ?? null, content: '你如何做性能优化？' })),
      step('POST', (r, c) => as(c, r, `/api/app/questions/${c.user!.questionId}/practice/`, { answer: ANSWER })),
      step('POST', (r, c) => as(c, r, '/api/app/interviews/', { job: c.user!.jobId, interview_type: 'text' }), (status, body, context) => {
        if (status === 200) context.interviewId = (JSON.parse(body) as { data: { id: number } }).data.id;
      }),
      step('POST', (r, c) => as(c, r, `/api/app/interviews/${c.interviewId}/reply/`, { answer: '' })),
      step('POST', (r, c) => as(c, r, `/api/app/interviews/${c.interviewId}/reply/`, { answer: ANSWER })),
      step('POST', (r, c) => as(c, r, `/api/app/interviews/${c.interviewId}/reply/`, { answer: '还行吧' })),
      step('GET', (r, c) => as(c, r, '/api/app/interviews/')),
    ],
  }) as unknown as Load;
}

interface LoadFigures {
  throughput: number;
  p99: number;
}

/** Runs the load over the services (users prepared through `preparer`, else the first) and prints its line. */
async function measureLoad(services: ChildService[], store: string, preparer = services[0]!.base): Promise<LoadFigures> {
  const users = await prepareUsers(preparer);
  const bases = services.map((service) => service.base);
  const result = await mixedLoad(bases.length === 1 ? bases[0]! : bases, users, SECONDS);
  const failures = result.non2xx + result.errors + result.timeouts;
  console.log(
    `service load, ${USERS} users for ${SECONDS} s (${store}, rule-based engine): ${Math.round(result.requests.average)} requests/s, ` +
      `p50 ${result.latency.p50} ms, p99 ${result.latency.p99} ms, ${result.requests.total} requests, ` +
      `failure answers ${failures} (budget 0)`,
  );
  if (failures > 0) process.exitCode = 1;
  return { throughput: result.requests.average, p99: result.latency.p99 };
}

async function loadFigures(): Promise<LoadFigures> {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'qurel-bench-service-'));
  const service = await start(dir);
  try {
    return await measureLoad([service], 'SQLite');
  } finally {
    await service.kill();
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

/** The same load on a PostgreSQL database (fsync on) shared by two instances, as a deployment runs. */
async function postgresFigures(sqlite: LoadFigures): Promise<void> {
  const cluster = await startCluster({ durable: true });
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'qurel-bench-instances-'));
  const services: ChildService[] = [];
  try {
    const shared = {
      LOCAL_SERVICE_DATABASE_URL: await freshDatabaseUrl(cluster.adminUrl),
      LOCAL_SERVICE_JWT_SECRET: randomBytes(36).toString('base64url'),
      LOCAL_SERVICE_FILES: path.join(dir, 'files'),
    };
    // Instances on a shared database refuse the development endpoints and the fixed code: the users are
    // prepared through an in-process service on the same database that has them, then it stops.
    const preparer = await startService({
      dataDir: path.join(dir, 'preparer'),
      databaseUrl: shared.LOCAL_SERVICE_DATABASE_URL,
      jwtSecret: shared.LOCAL_SERVICE_JWT_SECRET,
      filesDir: shared.LOCAL_SERVICE_FILES,
    });
    for (const name of ['one', 'two']) {
      services.push(await start(path.join(dir, name), { ...shared, LOCAL_SERVICE_DEV: '', LOCAL_SERVICE_SMS_CODE: '' }));
    }
    const figures = await measureLoad(services, 'PostgreSQL, two instances', preparer.base).finally(() => preparer.close());
    console.log(
      `  beside SQLite: throughput ${(figures.throughput / sqlite.throughput).toFixed(2)}×, p99 ${figures.p99} ms against ${sqlite.p99} ms`,
    );
  } finally {
    await Promise.all(services.map((service) => service.kill()));
    await cluster.stop();
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

async function crashFigures(): Promise<void> {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'qurel-bench-crash-'));
  let service = await start(dir);
  try {
    const users = await prepareUsers(service.base);
    const ledger: Acknowledged[] = [];
    const load = mixedLoad(service.base, users, 60);
    const writing = writeUntilGone(service.base, users.slice(0, 10).map((user) => user.token), ledger);
    await new Promise((resolve) => setTimeout(resolve, 5000));
    await service.kill();
    load.stop();
    await writing;
    service = await start(dir);
    const missing = await missingWrites(service.base, ledger);
    console.log(
      `service killed with SIGKILL mid-load and started again: ${ledger.length} writes answered as stored, ` +
        `${missing.length} missing or damaged after the restart (budget 0)`,
    );
    if (missing.length > 0) process.exitCode = 1;
  } finally {
    await service.kill();
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

await postgresFigures(await loadFigures());
await crashFigures();
