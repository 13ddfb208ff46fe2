// Runs the real service as its own process (as `make service` does), so a test can kill it outright.
import { spawn, type ChildProcess } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { SMS_CODE, type Answer } from './service.ts';
import { until } from './wait.ts';

const repoRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const STARTED = /本地服务已启动：(http:\/\/127\.0\.0\.1:\d+)\//;

export interface ChildService {
  base: string;
  process: ChildProcess;
  /** Everything it has written so far (its log). */
  output(): string;
  /** Kills it with SIGKILL and waits until it is gone. */
  kill(): Promise<void>;
}

export interface FailedStart {
  code: number | null;
  output: string;
}

/**
 * Starts the service on a free port with that data directory and any further settings; answers how it
 * ended when it did not start.
 */
export function spawnService(dataDir: string, settings: Record<string, string> = {}): Promise<ChildService | FailedStart> {
  const child = spawn(process.execPath, ['--import', 'tsx', path.join(repoRoot, 'local-service/src/main.ts')], {
    cwd: repoRoot,
    env: {
      PATH: process.env.PATH,
      HOME: process.env.HOME,
      LOCAL_SERVICE_PORT: '0',
      LOCAL_SERVICE_DATA: dataDir,
      LOCAL_SERVICE_SMS_CODE: SMS_CODE,
      ...settings,
    },
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  const exited = new Promise<number | null>((resolve) => child.once('exit', (code) => resolve(code)));
  let output = '';
  let running = false;
  return new Promise((resolve) => {
    const read = (chunk: Buffer) => {
      output += chunk.toString('utf8');
      const started = !running && STARTED.exec(output);
      if (!started) return;
      running = true;
      resolve({
        base: started[1]!,
        process: child,
        output: () => output,
        async kill() {
          if (child.exitCode === null && child.signalCode === null) child.kill('SIGKILL');
          await exited;
        },
      });
    };
    child.stdout!.on('data', read);
    child.stderr!.on('data', (chunk: Buffer) => {
      output += chunk.toString('utf8');
    });
    void exited.then((code) => resolve({ code, output }));
  });
}

export const started = (outcome: ChildService | FailedStart): outcome is ChildService => 'base' in outcome;

// There is no SMS gateway: a service writes the codes it sends to its own log.
const sentCodes = (mobile: string) => new RegExp(`\\[sms\\] ${mobile} 验证码 (\\d{6})`, 'g');

/** The newest code the service wrote to its log for the number, or '' when it wrote none. */
export const codeInLog = (service: ChildService, mobile: string): string => [...service.output().matchAll(sentCodes(mobile))].pop()?.[1] ?? '';

/** The newest code for the number: the line is written before the answer, but the pipe may hand it over after it. */
export const codeSentBy = (service: ChildService, mobile: string, ms = 5_000): Promise<string> =>
  until(async () => codeInLog(service, mobile) || undefined, `a code sent to ${mobile} in the service's log`, ms);

export interface CallOptions {
  body?: unknown;
  token?: string;
  /** The call is given up after this long. */
  ms?: number;
}

/** One call to the service: a route below `/api/app/`, or from the root when it starts with "/". */
export async function callService<T>(service: ChildService, method: string, route: string, { body, token, ms = 10_000 }: CallOptions = {}): Promise<Answer<T>> {
  const headers: Record<string, string> = { 'Content-Type': 'application/json' };
  if (token) headers.Authorization = `JWT ${token}`;
  const response = await fetch(`${service.base}${route.startsWith('/') ? route : `/api/app/${route}`}`, {
    method,
    headers,
    body: body === undefined ? undefined : JSON.stringify(body),
    signal: AbortSignal.timeout(ms),
  });
  return { status: response.status, ...((await response.json()) as Omit<Answer<T>, 'status'>) };
}

/** Signs in through the service's real code, read from its log; answers the access token. */
export async function signInByLog(service: ChildService, mobile: string): Promise<string> {
  const sent = await callService(service, 'POST', 'send_phone_sms_code/', { body: { mobile } });
  if (sent.code !== 2000) throw new Error(`sending a code to ${mobile} failed: ${sent.msg}`);
  const answer = await callService<{ token?: { access: string } }>(service, 'POST', 'phone_login/', {
    body: { mobile, sms_code: await codeSentBy(service, mobile) },
  });
  if (answer.code !== 2000 || !answer.data?.token) throw new Error(`sign-in of ${mobile} failed: ${answer.msg}`);
  return answer.data.token.access;
}
