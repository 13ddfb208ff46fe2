// A burst of seeded random bridge calls, all sent at once from the page: window operations and queries,
// downloads of addresses nobody answers, unknown and forbidden commands, malformed arguments, long values.
// Shared by the desktop test and the bench.
import { until, type Session } from './webdriver';

/** What a call must end with: a result, or a refusal whose text starts with the given words. */
export type Expected = { ok: true } | { ok: false; starts: string };

export interface BurstCall {
  cmd: string;
  args: unknown;
  /** Characters of filler put under `args.pad` in the page, so that long values need not cross WebDriver. */
  pad?: number;
  expected: Expected;
}

export interface BurstOutcome {
  calls: BurstCall[];
  /** One entry per call, in order: [true] or [false, the refusal's first 120 characters]. */
  answers: Array<[boolean, string?]>;
  ms: number;
}

// mulberry32: small, fast and the same everywhere, so a failing seed can be replayed.
function random(seed: number): () => number {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const RESULT: Expected = { ok: true };
const refused = (starts: string): Expected => ({ ok: false, starts });
const CANNOT_CONNECT = '无法连接简历文件服务：';
const QUERIES = [
  'window.title', 'window.inner_size', 'window.outer_size', 'window.inner_position', 'window.scale_factor',
  'window.theme', 'window.is_fullscreen', 'window.is_maximized', 'window.is_focused', 'window.is_visible',
  'window.get_all_windows', 'app.name', 'app.version', 'app.shell_version',
];

/** The calls of one seed; `closedPort` is a loopback port where nothing listens. */
export function burstCalls(seed: number, count: number, closedPort: number): BurstCall[] {
  const next = random(seed);
  const pick = <T>(items: readonly T[]) => items[Math.floor(next() * items.length)];
  const word = (length: number) =>
    Array.from({ length }, () => String.fromCharCode(97 + Math.floor(next() * 26))).join('');
  const nowhere = `http://127.0.0.1:${closedPort}/`;

  const makers: Array<() => BurstCall> = [
    () => ({ cmd: pick(QUERIES), args: {}, expected: RESULT }),
    () => ({ cmd: 'window.start_dragging', args: {}, expected: RESULT }),
    () => ({ cmd: 'window.toggle_maximize', args: {}, expected: RESULT }),
    () => ({ cmd: 'window.set_fullscreen', args: { fullscreen: next() < 0.5 }, expected: RESULT }),
    () => ({ cmd: 'window.set_fullscreen', args: { fullscreen: 'yes' }, expected: refused('invalid args') }),
    () => ({ cmd: 'event.listen', args: { event: 'window.close_requested' }, expected: RESULT }),
    () => ({ cmd: 'event.unlisten', args: { id: 1000 + Math.floor(next() * 1000) }, expected: RESULT }),
    () => ({ cmd: 'window.set_title', args: { title: word(8) }, expected: refused('window.set_title not allowed') }),
    () => ({ cmd: `${word(5)}.${word(7)}`, args: {}, expected: refused('command') }),
    () => ({ cmd: word(1 + Math.floor(next() * 4000)), args: { value: word(16) }, expected: refused('command') }),
    () => ({ cmd: 'window.title', args: [word(4)], expected: refused('invalid bridge message') }),
    () => ({ cmd: 'download_remote_file', args: { url: `${nowhere}${word(6)}.pdf` }, expected: refused(CANNOT_CONNECT) }),
    () => ({ cmd: 'download_remote_file', args: { url: `${nowhere}${word(20_000)}` }, expected: refused(CANNOT_CONNECT) }),
    () => ({ cmd: 'download_remote_file', args: { url: `ftp://127.0.0.1/${word(6)}` }, expected: refused('文件地址不是有效的 HTTP 地址') }),
    () => ({ cmd: 'download_remote_file', args: { url: `${nowhere}a.pdf\u0000${word(3)}` }, expected: refused(`${CANNOT_CONNECT}builder error`) }),
    () => ({ cmd: 'download_remote_file', args: { url: Math.floor(next() * 100) }, expected: refused('invalid args') }),
    () => ({ cmd: 'window.title', args: {}, pad: 1000 + Math.floor(next() * 200_000), expected: RESULT }),
    () => ({ cmd: 'window.title', args: {}, pad: 1024 * 1024 + 1, expected: refused('bridge message too large') }),
  ];
  // Oversized messages cost a megabyte each: keep them rare.
  const weights = makers.map((_, i) => (i === makers.length - 1 ? 0.2 : 1));
  const total = weights.reduce((a, b) => a + b, 0);
  return Array.from({ length: count }, () => {
    let at = next() * total;
    let i = 0;
    while (at >= weights[i]) at -= weights[i++];
    return makers[i]();
  });
}

/** Sends every call at once from the page and waits until each has settled (or `ms` has passed). */
export async function runBurst(session: Session, calls: BurstCall[], ms = 120_000): Promise<BurstOutcome> {
  await session.execute(
    `const calls = arguments[0];
     const started = performance.now();
     const answers = new Array(calls.length);
     let left = calls.length;
     window.__burst = { answers, ms: 0, left };
     calls.forEach((call, i) => {
       const args = call.pad === undefined ? call.args : { ...call.args, pad: 'x'.repeat(call.pad) };
       window.__QUREL_BRIDGE__.invoke(call.cmd, args).then(
         () => [true],
         (error) => [false, String(error).slice(0, 120)],
       ).then((answer) => {
         answers[i] = answer;
         window.__burst.left = --left;
         if (left === 0) window.__burst.ms = performance.now() - started;
       });
     });
     return true;`,
    calls,
  );
  return until(
    async () => {
      const state = await session.execute<{ answers: Array<[boolean, string?]>; ms: number } | null>(
        'return window.__burst.left === 0 ? { answers: window.__burst.answers, ms: window.__burst.ms } : null',
      );
      return state ? { calls, ...state } : undefined;
    },
    'every bridge call to settle',
    ms,
  );
}

/** The calls whose answer is not the expected one, described for a failure message. */
export function unexpectedAnswers(outcome: BurstOutcome): string[] {
  return outcome.calls.flatMap((call, i) => {
    const [ok, text = ''] = outcome.answers[i] ?? [false, '(no answer)'];
    const fits = call.expected.ok ? ok : !ok && text.startsWith(call.expected.starts);
    return fits ? [] : [`${call.cmd.slice(0, 40)} ${JSON.stringify(call.args).slice(0, 80)} → ${ok ? 'result' : text}`];
  });
}
