// A long session in the desktop window: a signed-in user with data visits every page of the main
// window and opens and closes every dialog, round after round. Memory is the PSS summed over the host
// and its WebKit processes, after the first round and after the last; growth that repeats per visit
// shows as a ratio above the budget.
import { randomUUID } from 'node:crypto';

import { Driver, sleep, until } from '../testing/desktop/webdriver.ts';
import { startLocalService } from '../testing/desktop/localService.ts';
import { TAG, descendants, hostPid, processKib, summedKib } from '../testing/desktop/processes.ts';
import { DIALOGS_PER_ROUND, PAGES_PER_ROUND, openSignedIn, runRound, seedUser } from '../testing/desktop/longSession.ts';

const ROUNDS = Number(process.env.LONG_SESSION_ROUNDS ?? 100);
const BUDGET = 1.05;
const CHECKPOINT_EVERY = Math.max(1, Math.round(ROUNDS / 4));

interface Memory {
  pss: number;
  /** Pages no other process maps: unlike PSS, not moved by other WebKit processes running meanwhile. */
  private: number;
  /** PSS of each process, by name: where a growth comes from. */
  byProcess: string;
}

/** Memory of the host and everything below it once the window has been left alone, medians of five readings. */
async function settledMemory(host: number): Promise<Memory> {
  await sleep(5000);
  const pss: number[] = [];
  const own: number[] = [];
  for (let i = 0; i < 5; i++) {
    pss.push(summedKib(host, 'smaps_rollup', 'Pss:'));
    own.push(summedKib(host, 'smaps_rollup', 'Private_Clean:') + summedKib(host, 'smaps_rollup', 'Private_Dirty:'));
    await sleep(1000);
  }
  const median = (values: number[]) => values.sort((a, b) => a - b)[2];
  const byProcess = [{ pid: host, name: 'host' }, ...descendants(host)]
    .map(({ pid, name }) => `${name} ${mib(processKib(pid, 'smaps_rollup', 'Pss:'))}`)
    .join(', ');
  return { pss: median(pss), private: median(own), byProcess };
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
    const first = await settledMemory(host);
    const checkpoints: string[] = [];
    let last = first;
    for (let round = 2; round <= ROUNDS; round++) {
      await runRound(session);
      if (round % CHECKPOINT_EVERY === 0 || round === ROUNDS) {
        last = await settledMemory(host);
        checkpoints.push(`${round}: ${mib(last.pss)} (${mib(last.private)}) [${last.byProcess}]`);
      }
    }
    const minutes = (Date.now() - started) / 60_000;
    const ratio = last.pss / first.pss;
    console.log(
      `long session: ${ROUNDS} rounds of ${PAGES_PER_ROUND} pages and ${DIALOGS_PER_ROUND} dialogs in ${minutes.toFixed(1)} min, no page error; ` +
        `PSS of all processes after round 1 ${mib(first.pss)} MiB, after round ${ROUNDS} ${mib(last.pss)} MiB, ratio ${ratio.toFixed(3)} ` +
        `(budget ${BUDGET.toFixed(2)}${ratio <= BUDGET ? '' : ', OVER BUDGET'})`,
    );
    console.log(`  PSS (private) [by process] after round, MiB: 1: ${mib(first.pss)} (${mib(first.private)}) [${first.byProcess}]`);
    for (const line of checkpoints) console.log(`    ${line}`);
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
