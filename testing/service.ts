// Starts the real service on a free port with a temporary data directory, for tests over HTTP. In a
// run with QUREL_TEST_STORE=postgres its records go to an empty database of the run's PostgreSQL cluster.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import type { AddressInfo } from 'node:net';
import type { FastifyInstance } from 'fastify';
import { DEFAULT_SMS_LIMITS, type ServiceConfig } from '../local-service/src/config.ts';
import { NO_SPEECH_ENDPOINTS } from '../local-service/src/speech/settings.ts';
import { buildApp, type BuildOptions } from '../local-service/src/server.ts';

export const SMS_CODE = '246810';

/** The store the tests of this run use. */
export const TEST_STORE: 'sqlite' | 'postgres' = process.env.QUREL_TEST_STORE === 'postgres' ? 'postgres' : 'sqlite';

// A service started again on a kept data directory finds its records again.
const databases = new Map<string, string>();

/** The database URL for a service on that data directory in this run: null on SQLite. */
export async function testDatabaseUrl(dataDir: string): Promise<string | null> {
  if (TEST_STORE === 'sqlite') return null;
  let url = databases.get(dataDir);
  if (!url) {
    const { freshDatabaseUrl } = await import('./postgresCluster.ts');
    url = await freshDatabaseUrl();
    databases.set(dataDir, url);
  }
  return url;
}

export interface Answer<T = unknown> {
  status: number;
  code: number;
  msg: string;
  data: T;
}

export interface TestService {
  base: string;
  dataDir: string;
  /** The PostgreSQL database holding its records; null on SQLite. */
  databaseUrl: string | null;
  app: FastifyInstance;
  call<T = unknown>(method: string, route: string, body?: unknown, token?: string): Promise<Answer<T>>;
  /** Signs in (creating the user on first use) and answers the access token. */
  signIn(mobile: string): Promise<string>;
  close(): Promise<void>;
}

export async function startService(overrides: Partial<ServiceConfig> = {}, options: BuildOptions = {}): Promise<TestService> {
  const dataDir = overrides.dataDir ?? fs.mkdtempSync(path.join(os.tmpdir(), 'qurel-service-'));
  const config: ServiceConfig = {
    port: 0,
    host: '127.0.0.1',
    dataDir,
    databaseUrl: await testDatabaseUrl(dataDir),
    jwtSecret: null,
    filesDir: path.join(dataDir, 'files'),
    fixedSmsCode: SMS_CODE,
    smsLimits: DEFAULT_SMS_LIMITS,
    dev: true,
    staticDir: null,
    tokenLifetimeSeconds: 3600,
    ai: null,
    speech: NO_SPEECH_ENDPOINTS,
    publicHosts: [],
    ...overrides,
  };
  const app = await buildApp(config, options);
  // A restart on a kept data directory may ask for the port it had, so the page finds it again.
  await app.listen({ port: config.port, host: '127.0.0.1' });
  const base = `http://127.0.0.1:${(app.server.address() as AddressInfo).port}`;

  const call = async <T>(method: string, route: string, body?: unknown, token?: string): Promise<Answer<T>> => {
    const headers: Record<string, string> = { 'Content-Type': 'application/json' };
    if (token) headers.Authorization = `JWT ${token}`;
    const response = await fetch(`${base}${route.startsWith('/dev/') ? '' : '/api/app/'}${route.replace(/^\/api\/app\//, '')}`, {
      method,
      headers,
      body: body === undefined ? undefined : typeof body === 'string' ? body : JSON.stringify(body),
    });
    const text = await response.text();
    const json = text ? JSON.parse(text) : {};
    return { status: response.status, code: json.code, msg: json.msg, data: json.data };
  };

  return {
    base,
    dataDir,
    databaseUrl: config.databaseUrl,
    app,
    call,
    async signIn(mobile) {
      const answer = await call<{ token: { access: string } }>('POST', 'phone_login/', { mobile, sms_code: SMS_CODE });
      if (answer.status !== 200) throw new Error(`sign-in failed: ${answer.msg}`);
      return answer.data.token.access;
    },
    async close() {
      await app.close();
      fs.rmSync(dataDir, { recursive: true, force: true });
    },
  };
}
