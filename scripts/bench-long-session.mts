// A long session in the desktop window: a signed-in user with data visits every page of the main
// window and opens and closes every dialog, round after round. Memory is the PSS summed over the host
// and its WebKit processes, after the first round and after the last; growth that repeats per visit
// shows as a ratio above the budget.
import { randomUUID } from 'node:crypto';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

// The desktop test helpers run where __dirname is defined.
(globalThis as { __dirname?: string }).__dirname = join(dirname(fileURLToPath(import.meta.url)), '../interface/e2e/desktop');
const { Driver, sleep, until } = await import('../interface/e2e/desktop/webdriver.ts');
const { startLocalService } = await import('../interface/e2e/desktop/localService.ts');
const { TAG, hostPid, summedKib } = await import('../interface/e2e/desktop/processes.ts');
const { DIALOGS_PER_ROUND, PAGES_PER_ROUND, openSignedIn, runRound, seedUser } = await import('../interface/e2e/desktop/longSession.ts');

const ROUNDS = Number(process.env.LONG_SESSION_ROUNDS ?? 100);
const BUDGET = 1.05;
const CHECKPOINT_EVERY = 25;

/** PSS of the host and everything below it once the window has been left alone, median of five readings. */
async function settledPss(host: number): Promise<number> {
  await sleep(5000);
  const readings: number[] = [];
  for (let i = 0; i < 5; i++) {
    readings.push(summedKib(host, 'smaps_rollup', 'Pss:'));
    await sleep(1000);
  }
  return readings.sort((a, b) => a - b)[2];
}

const mib = (kib: number) => (kib / 1024).toFixed(1);

const service = await startLocalService('864205', { LOCAL_SERVICE_DEV: '1' });
const driver = await Driver.start();
try {
  const signedIn = await seedUser(service);
  const tag = randomUUID();
  const session = await driver.session({ QUREL_SERVICE_BASE_URL: `http://127.0.0.1:${service.port}/api/app/`, [TAG]: tag });
  try {
    const host = await until(async () => hostPid(tag), 'the host process');
    await openSignedIn(session, signedIn);
    const started = Date.now();
    await runRound(session);
    const first = await settledPss(host);
    const checkpoints: string[] = [];
    let last = first;
    for (let round = 2; round <= ROUNDS; round++) {
      await runRound(session);
      if (round % CHECKPOINT_EVERY === 0 || round === ROUNDS) {
        last = await settledPss(host);
        checkpoints.push(`${round}: ${mib(last)}`);
      }
    }
    const minutes = (Date.now() - started) / 60_000;
    const ratio = last / first;
    console.log(
      `long session: ${ROUNDS} rounds of ${PAGES_PER_ROUND} pages and ${DIALOGS_PER_ROUND} dialogs in ${minutes.toFixed(1)} min, no page error; ` +
        `PSS of all processes after round 1 ${mib(first)} MiB, after round ${ROUNDS} ${mib(last)} MiB, ratio ${ratio.toFixed(3)} ` +
        `(budget ${BUDGET.toFixed(2)}${ratio <= BUDGET ? '' : ', OVER BUDGET'})`,
    );
    console.log(`  PSS after round (MiB): 1: ${mib(first)}, ${checkpoints.join(', ')}`);
  } finally {
    await session.end();
  }
} catch (error) {
  console.log(`long session: failed: ${String(error).slice(0, 300)}`);
  process.exitCode = 1;
} finally {
  await driver.stop();
  service.stop();
}
