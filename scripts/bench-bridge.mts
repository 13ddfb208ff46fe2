// The bridge fuzzed from the page: ten seeds in a row, 10,000 messages each, in one host. A seed passes
// when every call settles as its kind calls for (calls of reloaded pages aside), no foreign page reaches
// the bridge, the host still answers, and its memory after the seed and a settle time is within the budget
// of where it stood before the first seed. After the first seed (the host's one-time growth) the memory
// must hold still: what it grows over the other nine seeds is a leak. A host lost on the way is replaced.

import { Driver } from '../testing/desktop/webdriver.ts';
import { type FuzzHost, type Memory, GROWTH_KIB, MESSAGES, describeMemory, fuzzSeed, openFuzzHost, overBudget, startFuzzServer } from '../testing/desktop/bridgeFuzz.ts';

const SEEDS = Array.from({ length: 10 }, (_, i) => 1000 + i);
// Over 90,000 messages after the first seed: under 140 bytes a message. The engine's heap swings by some
// 10 MiB from one seed to the next and comes back, so the end is the least of the last three seeds.
const LATER_GROWTH_KIB = { anonymous: 12 * 1024, rss: 12 * 1024 };
const mib = (kib: number) => (kib / 1024).toFixed(1);

const files = await startFuzzServer();
const driver = await Driver.start();
let passed = 0;
const failures: string[] = [];
let host: FuzzHost | undefined;
// The host's memory after each seed.
let afters: Memory[] = [];
console.log(
  `bridge fuzz: ${SEEDS.length} seeds of ${MESSAGES} messages in a row in one host; ` +
    `budget: every seed passes, the host's anonymous memory and RSS stay within ${mib(GROWTH_KIB.anonymous)} and ${mib(GROWTH_KIB.rss)} MiB ` +
    `of the settled start, and grow by less than ${mib(LATER_GROWTH_KIB.anonymous)} and ${mib(LATER_GROWTH_KIB.rss)} MiB after the first seed`,
);
try {
  for (const seed of SEEDS) {
    try {
      host ??= await openFuzzHost(driver);
      const { outcome, breaches, before, after } = await fuzzSeed(host, files, seed);
      const over = overBudget(host.start, after);
      const ok = !outcome.wrong.length && !breaches.length && !over.length;
      if (ok) passed += 1;
      afters.push(after);
      console.log(
        `  seed ${seed}: ${ok ? 'pass' : 'FAIL'} in ${(outcome.ms / 1000).toFixed(1)} s; ${outcome.wrong.length} wrong answers, ` +
          `${outcome.dropped} dropped with reloaded pages, ${breaches.length} foreign pages at the bridge; ` +
          `host ${describeMemory(before)} → ${describeMemory(after)}${over.length ? ` (${over.join(', ')})` : ''}`,
      );
      failures.push(...outcome.wrong.slice(0, 3), ...breaches);
    } catch (error) {
      console.log(`  seed ${seed}: FAIL (${String(error).slice(0, 300)})`);
      await host?.session.end();
      host = undefined;
      afters = [];
    }
  }
} finally {
  await host?.session.end();
  await driver.stop();
  await files.close();
}
console.log(`bridge fuzz: ${passed} of ${SEEDS.length} seeds passed (budget ${SEEDS.length})`);
if (afters.length >= 4) {
  const last = afters.slice(-3);
  const end = { ...last[0], anonymous: Math.min(...last.map((m) => m.anonymous)), rss: Math.min(...last.map((m) => m.rss)) };
  const later = overBudget(afters[0], end, LATER_GROWTH_KIB);
  console.log(
    `bridge fuzz memory from after the first seed to the end: anonymous ${mib(end.anonymous - afters[0].anonymous)} MiB, ` +
      `RSS ${mib(end.rss - afters[0].rss)} MiB: ${later.length ? `FAIL (${later.join(', ')})` : 'within budget'}`,
  );
}
for (const failure of failures) console.log(`  ${failure}`);
