// The real local service for a desktop test: its own port, data folder and process group.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll } from 'vitest';
import { Driver, ROOT, freePort, until, type Session } from './webdriver';

/** One call to the service, well inside a test's own limit. */
const CALL_MS = 30_000;

export interface SignedIn {
  token: string;
  user: Record<string, unknown>;
}

export interface LocalService {
  port: number;
  /** Calls the API and unwraps the envelope; a JSON body is sent for plain objects. */
  call<T = unknown>(path: string, body?: unknown, token?: string): Promise<T>;
  signIn(mobile: string): Promise<SignedIn>;
  stop(): void;
}

/** `env` adds settings of the service, such as its recogniser. */
export async function startLocalService(smsCode: string, env: Record<string, string> = {}): Promise<LocalService> {
  const dataDir = mkdtempSync(join(tmpdir(), 'qurel-service-'));
  const port = await freePort();
  // Its own process group, so that the whole service (npx, tsx, node) ends with the test.
  const child = spawn('npx', ['tsx', 'local-service/src/main.ts'], {
    cwd: ROOT,
    env: { ...process.env, ...env, LOCAL_SERVICE_PORT: String(port), LOCAL_SERVICE_DATA: dataDir, LOCAL_SERVICE_SMS_CODE: smsCode },
    stdio: 'ignore',
    detached: true,
  });
  await until(async () => ((await fetch(`http://127.0.0.1:${port}/`, { signal: AbortSignal.timeout(5_000) }).catch(() => null))?.ok ? true : undefined), 'the local service', 60_000);

  async function call<T>(path: string, body?: unknown, token?: string): Promise<T> {
    const headers = new Headers();
    if (token) headers.set('Authorization', `JWT ${token}`);
    const form = body instanceof FormData;
    if (body !== undefined && !form) headers.set('Content-Type', 'application/json');
    const init: RequestInit = { method: body === undefined ? 'GET' : 'POST', headers, signal: AbortSignal.timeout(CALL_MS) };
    if (body !== undefined) init.body = form ? body : JSON.stringify(body);
    const answer = (await (await fetch(`http://127.0.0.1:${port}/api/app/${path}`, init)).json()) as { code: number; msg: string; data: T };
    if (answer.code !== 2000) throw new Error(`${path}: ${answer.msg}`);
    return answer.data;
  }

  return {
    port,
    call,
    async signIn(mobile) {
      await call('send_phone_sms_code/', { mobile });
      const login = await call<{ token?: { access?: string }; [key: string]: unknown }>('phone_login/', { mobile, sms_code: smsCode });
      const { token, access: _access, ...user } = login;
      return { token: token?.access ?? '', user };
    },
    stop() {
      if (child.pid) process.kill(-child.pid, 'SIGTERM');
      rmSync(dataDir, { recursive: true, force: true });
    },
  };
}

export interface WindowWithService {
  readonly service: LocalService;
  readonly driver: Driver;
  /** Opens the application's window with the local service as its service. */
  open(): Promise<Session>;
}

/**
 * A test file's window and its own local service: started before its tests, all ended after them.
 * `env` is read when the service starts, after the file's earlier hooks.
 */
export function windowWithService(smsCode: string, env: () => Record<string, string> = () => ({})): WindowWithService {
  let driver: Driver | undefined;
  let service: LocalService | undefined;
  let session: Session | undefined;
  beforeAll(async () => {
    service = await startLocalService(smsCode, env());
    driver = await Driver.start();
  }, 90_000);
  afterAll(async () => {
    await session?.end();
    await driver?.stop();
    service?.stop();
  });
  return {
    get service() {
      return service!;
    },
    get driver() {
      return driver!;
    },
    async open() {
      session = await driver!.session({ QUREL_SERVICE_BASE_URL: `http://127.0.0.1:${service!.port}/api/app/` });
      return session;
    },
  };
}
