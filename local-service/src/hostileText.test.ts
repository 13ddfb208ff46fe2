import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { HOSTILE_TEXTS, textRoutes, timed, type TextRoute } from '../../testing/hostileText.ts';
import { startService, type TestService } from '../../testing/service.ts';

// Each answer must come within the bound, and twice the text may take at most 2.5 times as long. The
// growth is read from the processor time the service spent, the least of three runs, with a little room
// for small figures: the time until the answer moves too much with the machine's other work. A pause of
// the collector can still land in every run of one size, so a growth beyond the limit is measured again,
// up to three rounds, the least of all runs counting: a text the service reads again and again grows
// beyond it every time.
const BOUND_MS = 1000;
const GROWTH = 2.5;
const RUNS = 3;
const ROUNDS = 3;
const NOISE_MS = 30;
const SIZES = [100_000, 200_000];

describe('pathological texts through every text route', () => {
  let service: TestService;
  let routes: TextRoute[];

  beforeAll(async () => {
    service = await startService();
    routes = await textRoutes(service, '13400000001', HOSTILE_TEXTS[0][1](20_000));
  }, 30_000);
  afterAll(() => service.close());

  const names = [
    'JD recognition', 'job creation', 'job update', 'smart answer', 'smart answer history', 'resume smart-fill',
    'resume analysis of a text', 'resume analysis of a profile', 'resume optimisation', 'resume profile saving', 'match with the saved profile',
    'question writing', 'model answer', 'answer analysis', 'practice answer', 'question generation', 'interview turn',
    'interview review', 'feedback',
  ];

  it('covers every route the table names', () => {
    expect(routes.map((route) => route.name)).toEqual(names);
  });

  it.each(names)('%s answers within the bound, in time linear in the text', async (name) => {
    const route = routes.find((candidate) => candidate.name === name)!;
    // A route that takes less is measured at its own limit and half of it, and refuses the long texts.
    const sizes = route.limit >= SIZES[1] ? SIZES : [route.limit / 2, route.limit];
    for (const [input, make] of HOSTILE_TEXTS) {
      const best = [Infinity, Infinity];
      const linear = () => best[1] <= GROWTH * best[0] + NOISE_MS;
      for (let round = 1; ; round += 1) {
        for (const [index, size] of sizes.entries()) {
          const runs = [];
          for (let run = 0; run < RUNS; run += 1) runs.push(await timed(route, make(size)));
          for (const { answer, ms } of runs) {
            expect({ input, size, status: answer.status, msg: answer.msg }).toEqual({ input, size, status: 200, msg: 'success' });
            expect({ input, size, ms: Math.round(ms) }).toEqual({ input, size, ms: expect.toSatisfy((value: number) => value < BOUND_MS) });
          }
          best[index] = Math.min(best[index], ...runs.map((run) => run.cpuMs));
        }
        if (linear() || round === ROUNDS) break;
      }
      expect({ input, small: Math.round(best[0]), large: Math.round(best[1]), linear: linear() }).toEqual({
        input,
        small: Math.round(best[0]),
        large: Math.round(best[1]),
        linear: true,
      });
      if (route.limit < SIZES[1]) {
        for (const size of SIZES) {
          const { answer, ms } = await timed(route, make(size));
          expect({ input, size, status: answer.status, quick: ms < BOUND_MS }).toEqual({ input, size, status: 413, quick: true });
        }
      }
    }
  }, 240_000);
});
