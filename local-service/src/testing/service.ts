// Starts the real service on a free port with a temporary data directory, for tests over HTTP.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import type { AddressInfo } from 'node:net';
import type { FastifyInstance } from 'fastify';
import type { ServiceConfig } from '../config.ts';
import { NO_SPEECH_ENDPOINTS } from '../speech/settings.ts';
import { buildApp, type BuildOptions } from '../server.ts';

export const SMS_CODE = '246810';

export interface Answer<T = unknown> {
  status: number;
  code: number;
  msg: string;
  data: T;
}

export interface TestService {
  base: string;
  dataDir: string;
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
    databaseUrl: null,
    jwtSecret: null,
    filesDir: path.join(dataDir, 'files'),
    fixedSmsCode: SMS_CODE,
    dev: true,
    staticDir: null,
    tokenLifetimeSeconds: 3600,
    ai: null,
    speech: NO_SPEECH_ENDPOINTS,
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
