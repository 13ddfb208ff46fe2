// Hostile text: every text route of the local service (rule-based engine) given texts built against its
// patterns, at 100,000 and 200,000 characters (a route that takes less at its own limit and half of it).
// Prints the slowest answer, the steepest growth from one size to the next, and how long another user's
// job list takes while the slowest case runs.
import { HOSTILE_TEXTS, textRoutes, timed, type TextRoute, type Timed } from '../testing/hostileText.ts';
import { startService } from '../testing/service.ts';

const BUDGET = 'Hostile input: any text route answers a pathological 200,000-character text in < 1 s, linear in length';
const SIZES = [100_000, 200_000];
const RUNS = 5;
const READABLE_MS = 30;

const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

interface Case {
  route: TextRoute;
  input: string;
  make: (length: number) => string;
  size: number;
  ms: number;
}

const service = await startService();
try {
  const routes = await textRoutes(service, '13500000001', HOSTILE_TEXTS[0][1](20_000));
  const other = await service.signIn('13500000002');
  let slowest: Case | null = null;
  let steepest = null as { route: string; input: string; growth: number } | null;
  for (const route of routes) {
    const sizes = route.limit >= SIZES[1] ? SIZES : [route.limit / 2, route.limit];
    for (const [input, make] of HOSTILE_TEXTS) {
      const cpu: number[] = [];
      for (const size of sizes) {
        const runs: Timed[] = [];
        for (let run = 0; run < RUNS; run += 1) runs.push(await timed(route, make(size)));
        const failed = runs.find((run) => run.answer.status !== 200);
        if (failed) throw new Error(`${route.name}, ${input}, ${size}: ${failed.answer.status} ${failed.answer.msg}`);
        const ms = median(runs.map((run) => run.ms));
        if (!slowest || ms > slowest.ms) slowest = { route, input, make, size, ms };
        cpu.push(Math.min(...runs.map((run) => run.cpuMs)));
      }
      // Tens of milliseconds swing with the collector of the one process that both sends and answers:
      // growth is read where even the smaller text takes long enough.
      const growth = cpu[1] / cpu[0];
      if (cpu[0] >= READABLE_MS && (!steepest || growth > steepest.growth)) steepest = { route: route.name, input, growth };
    }
  }
  // Another user's list, asked for while the slowest case is under way.
  const send = await slowest!.route.prepare(slowest!.make(slowest!.size));
  const started = performance.now();
  const [, list] = await Promise.all([
    send(),
    (async () => {
      const answer = await service.call('GET', 'jobs/', undefined, other);
      if (answer.status !== 200) throw new Error(`job list: ${answer.msg}`);
      return performance.now() - started;
    })(),
  ]);

  console.log(
    `hostile text, slowest answer (median of ${RUNS}): ${slowest!.ms.toFixed(0)} ms, ${slowest!.route.name} given "${slowest!.input}" ` +
      `of ${slowest!.size.toLocaleString('en')} characters (${BUDGET})`,
  );
  console.log(
    steepest
      ? `  steepest growth to twice the text (processor time, least of ${RUNS}, cases whose smaller text takes over ${READABLE_MS} ms): ` +
          `${steepest.growth.toFixed(2)}×, ${steepest.route} given "${steepest.input}" (budget 2.5×); ${routes.length} routes, ${HOSTILE_TEXTS.length} texts`
      : `  every case took less than ${READABLE_MS} ms of processor time; ${routes.length} routes, ${HOSTILE_TEXTS.length} texts`,
  );
  console.log(`  another user's job list while the slowest case runs: ${list.toFixed(0)} ms`);
} finally {
  await service.close();
}
