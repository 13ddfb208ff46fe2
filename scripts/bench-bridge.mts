// The bridge under a burst: for each of ten seeds, 2,000 random calls sent at once from the login window
// of a fresh host; a seed passes when every call settles as its kind calls for and the host still answers.
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

// The WebDriver client is shared with the desktop tests, which run where __dirname is defined.
(globalThis as { __dirname?: string }).__dirname = join(dirname(fileURLToPath(import.meta.url)), '../interface/e2e/desktop');
const { Driver, freePort, until } = await import('../interface/e2e/desktop/webdriver.ts');
const { burstCalls, runBurst, unexpectedAnswers } = await import('../interface/e2e/desktop/bridgeBurst.ts');

const SEEDS = Array.from({ length: 10 }, (_, i) => 1000 + i);
const CALLS = 2000;

const driver = await Driver.start();
const settled: number[] = [];
const failures: string[] = [];
try {
  for (const seed of SEEDS) {
    const session = await driver.session();
    try {
      await until(
        async () => ((await session.execute<boolean>('return Boolean(document.querySelector(\'input[placeholder="请输入手机号"]\'))')) ? true : undefined),
        'the login window',
        30_000,
      );
      const outcome = await runBurst(session, burstCalls(seed, CALLS, await freePort()));
      const wrong = unexpectedAnswers(outcome);
      const title = await session.invoke('window.title');
      if (wrong.length || !title.ok) {
        failures.push(`seed ${seed}: ${wrong.length} unexpected answers${title.ok ? '' : ', host did not answer afterwards'}${wrong.length ? ` (first: ${wrong[0]})` : ''}`);
      } else {
        settled.push(outcome.ms);
      }
    } catch (error) {
      failures.push(`seed ${seed}: ${String(error).slice(0, 200)}`);
    } finally {
      await session.end();
    }
  }
} finally {
  await driver.stop();
}

const sorted = [...settled].sort((a, b) => a - b);
const median = sorted.length ? sorted[Math.floor(sorted.length / 2)] : NaN;
console.log(
  `bridge burst: ${settled.length} of ${SEEDS.length} seeds passed (${CALLS} calls at once each; budget all ${SEEDS.length}); ` +
    `time until every call settled: median ${median.toFixed(0)} ms, slowest ${(sorted.at(-1) ?? NaN).toFixed(0)} ms`,
);
for (const failure of failures) console.log(`  ${failure}`);
