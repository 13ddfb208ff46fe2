// A database server that stops answering without closing its connections (a lost network, a machine
// gone), or that goes down for a while: requests end with a clear answer inside the page's time limit
// instead of waiting for ever, and once the server answers again the service does too, its stuck
// connections closed rather than kept.
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { randomBytes } from 'node:crypto';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { callService, signInByLog, spawnService, started, type ChildService } from '../../testing/childService.ts';
import { heavyPdf } from '../../testing/heavyPdf.ts';
import { uploadPdf } from '../../testing/pdfIsolation.ts';
import { freshDatabaseUrl } from '../../testing/postgresCluster.ts';

const LOST = '数据库连接中断，请稍后重试';
// The page gives a plain call 20 s; the service must have answered by then.
const PAGE_LIMIT_MS = 20_000;
// How long the service waits for a connection to open.
const CONNECT_WAIT_MS = 5_000;

/**
 * Passes connections on to the server. Silent: nothing passes and nothing is closed, as when a network
 * is lost. Down: every connection is closed and new ones refused, as while a server restarts.
 */
async function databaseProxy(target: URL) {
  let mode: 'passing' | 'silent' | 'down' = 'passing';
  const stuck: net.Socket[] = [];
  const links: Array<{ client: net.Socket; upstream: net.Socket }> = [];
  const server = net.createServer((client) => {
    if (mode === 'silent') {
      stuck.push(client);
      return;
    }
    if (mode === 'down') {
      client.destroy();
      return;
    }
    const upstream = net.connect(Number(target.port), target.hostname);
    client.pipe(upstream).pipe(client);
    const drop = () => {
      client.destroy();
      upstream.destroy();
    };
    client.on('error', drop);
    upstream.on('error', drop);
    links.push({ client, upstream });
  });
  await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    port: (server.address() as net.AddressInfo).port,
    silence() {
      mode = 'silent';
      for (const { client, upstream } of links.splice(0)) {
        client.unpipe(upstream);
        upstream.unpipe(client);
        client.pause();
        upstream.pause();
        stuck.push(client, upstream);
      }
    },
    down() {
      mode = 'down';
      for (const { client, upstream } of links.splice(0)) {
        client.destroy();
        upstream.destroy();
      }
    },
    pass() {
      mode = 'passing';
    },
    close() {
      stuck.forEach((socket) => socket.destroy());
      links.forEach(({ client, upstream }) => (client.destroy(), upstream.destroy()));
      return new Promise<void>((resolve) => server.close(() => resolve()));
    },
  };
}

describe('a database server that stops answering or goes down', () => {
  let dataDir: string;
  let service: ChildService;
  let proxy: Awaited<ReturnType<typeof databaseProxy>>;

  const call = async <T>(method: string, route: string, token: string, body?: unknown) => {
    const started = performance.now();
    const answer = await callService<T>(service, method, route, { body, token, ms: PAGE_LIMIT_MS });
    return { ...answer, ms: performance.now() - started };
  };

  beforeAll(async () => {
    dataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'qurel-silent-database-'));
    const database = new URL(await freshDatabaseUrl());
    proxy = await databaseProxy(database);
    const throughProxy = new URL(database);
    throughProxy.port = String(proxy.port);
    const outcome = await spawnService(dataDir, {
      LOCAL_SERVICE_DATABASE_URL: throughProxy.toString(),
      LOCAL_SERVICE_JWT_SECRET: randomBytes(36).toString('base64url'),
      LOCAL_SERVICE_SMS_CODE: '',
    });
    if (!started(outcome)) throw new Error(`the service did not start: ${outcome.output}`);
    service = outcome;
  }, 60_000);

  afterAll(async () => {
    await service?.kill();
    await proxy?.close();
    fs.rmSync(dataDir, { recursive: true, force: true });
  });

  it('answers in time while it is silent, and serves everyone once it answers again', async () => {
    const token = await signInByLog(service, '13800000081');
    // More requests than the pool has connections, so that some wait for a connection of their own.
    const reads = await Promise.all(Array.from({ length: 4 }, () => call('GET', 'jobs/', token)));
    expect(reads.map((answer) => answer.code)).toEqual([2000, 2000, 2000, 2000]);

    proxy.silence();
    const meanwhile = await Promise.all([
      ...Array.from({ length: 12 }, () => call('GET', 'jobs/', token)),
      call('POST', 'jobs/', token, { title: '数据工程师', jd_text: '负责数据平台' }),
    ]);
    for (const answer of meanwhile) {
      expect([answer.status, answer.msg]).toEqual([503, LOST]);
      expect(answer.ms).toBeLessThan(PAGE_LIMIT_MS);
    }
    expect(service.process.exitCode).toBeNull();

    proxy.pass();
    const after = await Promise.all([
      ...Array.from({ length: 12 }, () => call('GET', 'jobs/', token)),
      call('POST', 'jobs/', token, { title: '数据工程师', jd_text: '负责数据平台' }),
    ]);
    expect(after.map((answer) => answer.code)).toEqual(Array(13).fill(2000));
    expect((await call<Array<{ title: string }>>('GET', 'jobs/', token)).data.map((job) => job.title)).toEqual(['数据工程师']);
  }, 90_000);

  it('answers at once while the server is down, as in a restart, and serves everyone once it is back', async () => {
    const token = await signInByLog(service, '13800000083');
    proxy.down();
    const meanwhile = await Promise.all(Array.from({ length: 13 }, () => call('GET', 'jobs/', token)));
    for (const answer of meanwhile) {
      expect([answer.status, answer.msg]).toEqual([503, LOST]);
      // Refused connections are not waited for.
      expect(answer.ms).toBeLessThan(CONNECT_WAIT_MS);
    }
    proxy.pass();
    const after = await Promise.all(Array.from({ length: 13 }, () => call('GET', 'jobs/', token)));
    expect(after.map((answer) => answer.code)).toEqual(Array(13).fill(2000));
  }, 60_000);

  it('keeps no file of an upload whose record could not be written', async () => {
    const token = await signInByLog(service, '13800000082');
    const stored = () => fs.readdirSync(path.join(dataDir, 'files'));
    const before = stored();
    const tasks = () => fs.readdirSync(`/proc/${service.process.pid}/task`).length;
    const idle = tasks();
    const upload = uploadPdf(service.base, token, heavyPdf({ pages: 30, pageBytes: 650 * 1024 }), PAGE_LIMIT_MS);
    // The server goes silent while the file is read: after the sign-in was checked, before the record.
    await expect.poll(tasks, { timeout: 10_000, interval: 5 }).toBeGreaterThan(idle + 1);
    proxy.silence();
    const answer = await upload;
    proxy.pass();
    expect(answer.msg).toBe(LOST);
    expect(stored()).toEqual(before);
  }, 60_000);
});
