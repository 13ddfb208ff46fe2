// Runs the real service as its own process (as `make service` does), so a test can kill it outright.
import { spawn, type ChildProcess } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { SMS_CODE } from './service.ts';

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
