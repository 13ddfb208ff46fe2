import { defineConfig } from '@playwright/test';
import { execFileSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { CHROMIUM_ARGS, CHROMIUM_PATH } from '../testing/chromium';

// The interface must already be built (make builds it before the tests); the local service serves it.
// Several runs may share this machine: each run takes a free port and its own output folder; the
// workers inherit both through the environment.
process.env.QUREL_E2E_PORT ??= execFileSync(process.execPath, [
  '-e',
  "const s=require('net').createServer();s.listen(0,'127.0.0.1',()=>{process.stdout.write(String(s.address().port));s.close()})",
]).toString();
process.env.QUREL_E2E_RUN ??= String(process.pid);
const port = Number(process.env.QUREL_E2E_PORT);
const repoRoot = fileURLToPath(new URL('..', import.meta.url));

const SMS_CODE = '246810';

export default defineConfig({
  testDir: './browser',
  fullyParallel: false,
  workers: 1,
  retries: 0,
  timeout: 60_000,
  expect: { timeout: 10_000 },
  reporter: [['list']],
  outputDir: `../test-results/browser-${process.env.QUREL_E2E_RUN}`,
  use: {
    baseURL: `http://127.0.0.1:${port}`,
    viewport: { width: 1200, height: 760 },
    locale: 'zh-CN',
    trace: 'retain-on-failure',
    launchOptions: { executablePath: CHROMIUM_PATH, args: CHROMIUM_ARGS },
  },
  projects: [{ name: 'chromium', use: { browserName: 'chromium', viewport: { width: 1200, height: 760 } } }],
  webServer: {
    command:
      'bash -c \'data=$(mktemp -d); trap "rm -rf $data" EXIT; ' +
      `LOCAL_SERVICE_DATA=$data LOCAL_SERVICE_PORT=${port} LOCAL_SERVICE_DEV=1 LOCAL_SERVICE_SMS_CODE=${SMS_CODE} ` +
      // Every test signs its users in from this one address.
      'LOCAL_SERVICE_SMS_DAILY_PER_ADDRESS=0 ' +
      "npx tsx local-service/src/main.ts'",
    cwd: repoRoot,
    url: `http://127.0.0.1:${port}/`,
    reuseExistingServer: false,
    timeout: 60_000,
    stdout: 'ignore',
    stderr: 'pipe',
  },
});
