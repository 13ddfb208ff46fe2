// A test file's own local service, for tests that need endpoints the run's shared service lacks: it
// serves the built page, its endpoints point at a loopback server the test scripts, and every line
// it logs is kept. Chromium's fake microphone plays a sentence spoken by espeak-ng.
import { execFileSync } from 'node:child_process';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import type { ServiceConfig } from '../../local-service/src/config.ts';
import type { ServiceLog } from '../../local-service/src/log.ts';
import { startModelServer, type ModelServer } from '../../testing/modelServer.ts';
import { startService, type TestService } from '../../testing/service.ts';
import { test as base } from './fixtures';
import { CHROMIUM_ARGS, CHROMIUM_PATH } from '../../testing/chromium';

export interface PrivateService {
  service: TestService;
  loopback: ModelServer;
  /** Everything the service logged, one entry a line. */
  log: string[];
}

/**
 * The run's fixtures with `backend`, one private service per worker whose settings `configure` gives
 * from the loopback server (after scripting its standing replies); pages are loaded from it.
 */
export function withPrivateService(configure: (loopback: ModelServer) => Partial<ServiceConfig>) {
  return base.extend<object, { backend: PrivateService }>({
    backend: [
      async ({}, use) => {
        const loopback = await startModelServer();
        const log: string[] = [];
        const keep: ServiceLog = {
          info: (message) => log.push(message),
          error: (message, error) => log.push(error === undefined ? message : `${message}: ${error instanceof Error ? error.stack : String(error)}`),
        };
        const service = await startService({ staticDir: fileURLToPath(new URL('../../interface/dist', import.meta.url)), ...configure(loopback) }, { log: keep });
        await use({ service, loopback, log });
        await service.close();
        await loopback.close();
      },
      { scope: 'worker' },
    ],
    baseURL: async ({ backend }, use) => use(backend.service.base),
  });
}

/** A WAV file of `sentence` spoken by espeak-ng, under test-results/`folder`. */
export function spokenWav(folder: string, sentence: string): string {
  const dir = fileURLToPath(new URL(`../../test-results/${folder}`, import.meta.url));
  mkdirSync(dir, { recursive: true });
  const file = join(dir, 'answer.wav');
  execFileSync('espeak-ng', ['-v', 'cmn', '-s', '150', '-w', file, sentence]);
  return file;
}

/** Chromium with a fake camera and a fake microphone that plays `wav` over and over, never asking. */
export const fakeMediaLaunch = (wav: string) => ({
  executablePath: CHROMIUM_PATH,
  args: [...CHROMIUM_ARGS, '--use-fake-ui-for-media-stream', '--use-fake-device-for-media-stream', `--use-file-for-fake-audio-capture=${wav}`],
});
