// The bridge fuzzed from the page: a seeded plan of rounds, each round's calls sent at once, through the
// page's bridge and straight to the script message handler. Malformed and raw messages, wrong types,
// unknown and forbidden commands, long and deeply nested values, odd Unicode, downloads fast and slow,
// the page reloaded mid-answer, and navigations to other origins that must leave the page (and the
// bridge) to the app. Shared by the desktop test and the bench; a seed replays exactly.
import { randomUUID } from 'node:crypto';
import { createServer } from 'node:http';
import { readFileSync } from 'node:fs';
import type { AddressInfo } from 'node:net';
import { TAG, hostPid } from './processes';
import { freePort, sleep, until, type Driver, type Session } from './webdriver';

/** Messages of one seed. */
export const MESSAGES = 10_000;
// After a run and a settle time the host process may hold this much more than when its page had settled.
// The first run of a host grows its anonymous memory (its heap, where a leak would show) by 7 to 11 MiB
// once (the workers' allocator arenas, the engine's heap for the messages' script values) and its resident
// size by 13 to 27 MiB (with the libraries the first downloads page in); ten runs in a row in one host stay
// there. A leak of the messages themselves (some 50 MiB of text a run) goes beyond both. PSS is printed but
// not bounded: it moves as other processes mapping the same libraries come and go.
export const GROWTH_KIB = { anonymous: 24 * 1024, rss: 48 * 1024 };
const SETTLE_MS = 5_000;
/** The fuzz host's script timeout. */
const SCRIPT_MS = 90_000;
/** How long the answers a reload must drop take at least. */
const RELOAD_PENDING_MS = 10_000;

/** What a call must end with: a result (equal to `value` when given), or a refusal whose text starts so. */
export type Expected = { ok: true; value?: unknown } | { ok: false; starts: string };

/**
 * A value the page makes itself, where it is large or cannot cross WebDriver as JSON:
 * pad (args.pad of n characters), nest (args.v nested n deep), lone (a lone surrogate in the command),
 * and for raw messages: the JSON text of a call padded or nested n deep, a command nested n deep,
 * an object nested n deep, a lone surrogate or a NUL with text after it, a value that is not text, n bytes over the limit.
 */
export type Build =
  | 'pad' | 'nest' | 'lone'
  | 'raw-pad' | 'raw-nest' | 'raw-nest-cmd' | 'raw-deep-object' | 'raw-lone' | 'raw-nul-tail' | 'raw-value' | 'raw-huge';

export interface FuzzCall {
  /** glue: window.__QUREL_BRIDGE__.invoke(cmd, args); raw: the message handler's postMessage(message). */
  via: 'glue' | 'raw';
  cmd?: string;
  args?: unknown;
  message?: unknown;
  build?: { kind: Build; n: number };
  expected: Expected;
}

/**
 * burst: every call sent at once, all must settle. reload: the page is reloaded while answers are
 * pending; those of the old page cannot settle, and the host must drop them. stay: while answers are
 * pending the page tries to leave for other origins and for a download; it stays, and every call settles.
 */
export interface Round {
  kind: 'burst' | 'reload' | 'stay';
  calls: FuzzCall[];
  /** reload: milliseconds after sending at which the page is reloaded. */
  after: number;
}

export interface FuzzPlan {
  seed: number;
  rounds: Round[];
}

export interface FuzzOutcome {
  /** Calls that ended otherwise than their kind calls for, or did not settle, described. */
  wrong: string[];
  /** Calls of reloaded pages left without an answer when the page went. */
  dropped: number;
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

const TITLE = '知行岛';
const RESULT: Expected = { ok: true };
const value = (v: unknown): Expected => ({ ok: true, value: v });
const refused = (starts: string): Expected => ({ ok: false, starts });
const MALFORMED = refused('invalid bridge message');
const CANNOT_CONNECT = '无法连接简历文件服务：';
const QUERIES = [
  'window.title', 'window.inner_size', 'window.outer_size', 'window.inner_position', 'window.scale_factor',
  'window.theme', 'window.is_fullscreen', 'window.is_maximized', 'window.is_focused', 'window.is_visible',
  'window.get_all_windows', 'app.name', 'app.version', 'app.shell_version',
];
// Permitted for the main window, but nothing this shell offers.
const UNSUPPORTED = ['dialog.open', 'path.join', 'menu.new', 'tray.new', 'webview.create_webview_window', 'window.current_monitor', 'event.emit'];
const FORBIDDEN = ['window.set_title', 'window.hide', 'window.set_size', 'window.minimize', 'dialog.save', 'shell.execute', 'fs.read_file', 'process.exit'];
// Right-to-left and invisible marks, combining accents, four-byte characters, a byte-order mark.
const ODD = ['\u200f', '\u200e', '\u202e', '\u200d', '\ufeff', '\u0301', '😀', '𝄞', '𠀀', '中', 'é', '\t', '\u2028'];

/** The body the fuzz server sends for /bytes/<n> and /slow/<ms>/<n>. */
export const fuzzBody = (n: number) => Buffer.from(Array.from({ length: n }, (_, i) => (i * 7 + 3) & 255));

/** The plan of one seed: `count` calls in rounds. `files` is the fuzz server's address, `closedPort` a port where nothing listens. */
export function fuzzPlan(seed: number, count: number, files: string, closedPort: number): FuzzPlan {
  const next = random(seed);
  const int = (below: number) => Math.floor(next() * below);
  const pick = <T>(items: readonly T[]) => items[int(items.length)];
  const word = (length: number) => Array.from({ length }, () => String.fromCharCode(97 + int(26))).join('');
  const odd = (length: number) => Array.from({ length }, () => (next() < 0.5 ? pick(ODD) : String.fromCharCode(97 + int(26)))).join('');
  const nowhere = `http://127.0.0.1:${closedPort}/`;
  const glue = (cmd: string, args: unknown, expected: Expected): FuzzCall => ({ via: 'glue', cmd, args, expected });
  const raw = (message: unknown, expected: Expected): FuzzCall => ({ via: 'raw', message, expected });
  const built = (via: 'glue' | 'raw', kind: Build, n: number, expected: Expected, cmd = 'window.title'): FuzzCall => ({
    via, cmd, args: {}, build: { kind, n }, expected,
  });
  const call = (cmd: string, args?: unknown) => JSON.stringify(args === undefined ? { cmd } : { cmd, args });
  const slow = (least: number) => {
    const n = 1 + int(3000);
    return glue('download_remote_file', { url: `${files}/slow/${least + int(1200)}/${n}` }, value(fuzzBody(n).toString('base64')));
  };

  // Each maker gives one call and its weight; oversized and slow ones are costly, so rarer.
  const makers: Array<[number, () => FuzzCall]> = [
    // the bridge as the interface uses it
    [3, () => glue(pick(QUERIES), {}, RESULT)],
    [1, () => glue('window.title', { ignored: odd(8) }, value(TITLE))],
    [1, () => glue(pick(['window.start_dragging', 'window.toggle_maximize']), {}, RESULT)],
    [1, () => glue('window.set_fullscreen', { fullscreen: next() < 0.5 }, RESULT)],
    [1, () => glue('event.listen', { event: 'window.close_requested' }, RESULT)],
    [1, () => glue('event.unlisten', { id: int(5000) - 100 }, RESULT)],
    // wrong types and missing arguments
    [1, () => glue('window.set_fullscreen', { fullscreen: pick(['yes', 1, null, [], {}]) }, refused('invalid args'))],
    [1, () => glue('event.unlisten', { id: pick(['1', 1.5, true, null, [1]]) }, refused('invalid args'))],
    [1, () => glue('event.listen', {}, refused('invalid args'))],
    [1, () => glue('opener.open_url', { url: pick(['ftp://x/', 'javascript:alert(1)', 'file:///etc/passwd', 'http://', '']) }, refused('invalid args'))],
    [1, () => glue('window.title', pick([[word(4)], 5, 'args', true]), MALFORMED)],
    [0.5, () => glue('window.title', null, value(TITLE))],
    // unknown, unsupported and forbidden commands, with odd and long names
    [1, () => glue(`${word(5)}.${word(7)}`, {}, refused('command'))],
    [1, () => glue(word(1 + int(4000)), { value: word(16) }, refused('command'))],
    [1, () => {
      const name = odd(1 + int(40));
      return glue(name, {}, refused(`command ${name} not found`));
    }],
    [0.5, () => built('glue', 'lone', int(2048), MALFORMED, word(6))],
    [1, () => {
      const event = odd(1 + int(12));
      return glue('event.listen', { event }, refused(`event.listen ${event} is not supported by this shell`));
    }],
    [1, () => {
      const op = pick(UNSUPPORTED);
      return glue(op, {}, refused(`${op} is not supported by this shell`));
    }],
    [1, () => {
      const op = pick(FORBIDDEN);
      return glue(op, { title: word(8) }, refused(`${op} not allowed on window "main"`));
    }],
    // downloads: nobody listening, bad addresses, the fuzz server's files, statuses, cut bodies, slow ones
    [1, () => glue('download_remote_file', { url: `${nowhere}${word(6)}.pdf` }, refused(CANNOT_CONNECT))],
    [0.3, () => glue('download_remote_file', { url: `${nowhere}${word(20_000)}` }, refused(CANNOT_CONNECT))],
    [1, () => glue('download_remote_file', { url: pick([`ftp://127.0.0.1/${word(6)}`, ` ${files}/bytes/1`, `HTTP://x/`, '']) }, refused('文件地址不是有效的 HTTP 地址'))],
    [0.5, () => glue('download_remote_file', { url: `${nowhere}a.pdf\u0000${word(3)}` }, refused(`${CANNOT_CONNECT}builder error`))],
    [1, () => glue('download_remote_file', pick([{ url: int(100) }, {}, { url: null }, { url: [files] }]), refused('invalid args'))],
    [1, () => {
      const n = int(2048);
      return glue('download_remote_file', { url: `${files}/bytes/${n}` }, value(fuzzBody(n).toString('base64')));
    }],
    [0.5, () => {
      const [code, text] = pick([[404, 'Not Found'], [500, 'Internal Server Error'], [403, 'Forbidden']] as const);
      return glue('download_remote_file', { url: `${files}/status/${code}` }, refused(`简历文件服务返回 ${code} ${text}`));
    }],
    [0.3, () => glue('download_remote_file', { url: `${files}/cut/${100 + int(5000)}` }, refused('读取简历文件失败：'))],
    [0.1, () => slow(300)],
    // long and deep values
    [1, () => built('glue', 'pad', 1000 + int(200_000), value(TITLE))],
    [0.05, () => built('glue', 'pad', 1024 * 1024 + int(1000), refused('bridge message too large'))],
    [0.3, () => built('glue', 'nest', 1 + int(10_000), value(TITLE))],
    // raw messages, past the page's bridge
    [1, () => raw(call(pick(['window.title', 'app.name'])), value(TITLE))],
    [1, () => raw(call('window.title', pick([null, {}, { x: odd(5) }])), value(TITLE))],
    [0.5, () => raw(JSON.stringify({ id: int(1000), cmd: 'app.name', args: {}, options: pick([null, 1, 'x', [1], { deep: odd(3) }]) }), value(TITLE))],
    [1, () => {
      const text = call(pick(['window.title', 'window.is_visible', 'download_remote_file']), { url: `${nowhere}x` });
      return raw(text.slice(0, int(text.length)), MALFORMED);
    }],
    [1, () => raw(pick([
      `${call('window.title')}x`, `x${call('window.title')}`, `[${call('window.title')}]`, `/* c */${call('window.title')}`,
      `{"cmd":"window.title",}`, `{'cmd':'window.title'}`, `{"cmd":"window.title"`, `{"cmd":"\\x41"}`, `{"cmd":"\\u12"}`,
      `{"cmd":"\\uZZZZ"}`, `{"cmd":"a\tb"}`, `{"cmd":"\\ud800\\u0041"}`, `{"cmd":"\\udc00"}`, '', ' ', 'null', '5', 'true', '"window.title"',
    ]), MALFORMED)],
    [1, () => raw(odd(1 + int(200)), MALFORMED)],
    [1, () => raw(pick([
      '{}', '{"args":{}}', '{"cmd":5}', '{"cmd":null}', '{"cmd":["window.title"]}', '{"cmd":{"a":1}}', '{"cmd":true}',
      '{"cmd":"window.title","args":[1]}', '{"cmd":"window.title","args":5}', '{"cmd":"window.title","args":"a"}', '{"cmd":"window.title","args":true}',
    ]), MALFORMED)],
    [1, () => raw(pick([5, -0.5, null, true, [1, 2], [call('window.title')], { cmd: 'window.title' }, { cmd: 'window.title', args: {} }, {}]), MALFORMED)],
    [1, () => {
      const name = odd(1 + int(30));
      return raw(call(name), refused(`command ${name} not found`));
    }],
    [0.5, () => raw(call('event.unlisten', { id: pick([1e300, '2', -1.25]) }), refused('invalid args'))],
    // eslint-disable-next-line no-loss-of-precision -- the largest 64-bit integer as a page would write it, rounded
    [0.5, () => raw(call('event.unlisten', { id: pick([9223372036854775807, -1, 0, 2 ** 31]) }), RESULT)],
    [0.5, () => built('raw', 'raw-lone', int(2048), MALFORMED)],
    [0.5, () => built('raw', 'raw-nul-tail', int(100), MALFORMED)],
    [0.5, () => built('raw', 'raw-value', int(1000), MALFORMED)],
    [0.5, () => built('raw', 'raw-pad', 1000 + int(100_000), value(TITLE))],
    [0.2, () => built('raw', 'raw-nest', 1 + int(100_000), value(TITLE))],
    [0.2, () => built('raw', 'raw-nest-cmd', 1 + int(10_000), MALFORMED)],
    [0.2, () => built('raw', 'raw-deep-object', 1 + int(10_000), MALFORMED)],
    [0.05, () => built('raw', 'raw-huge', int(1000), refused('bridge message too large'))],
  ];
  const total = makers.reduce((sum, [weight]) => sum + weight, 0);
  const one = () => {
    let at = next() * total;
    let i = 0;
    while (at >= makers[i][0]) at -= makers[i++][0];
    return makers[i][1]();
  };

  // Rounds of 500 to 2,500 calls; the first is a plain burst, and every seed reloads and wanders at least once.
  const rounds: Round[] = [];
  for (let left = count; left > 0; ) {
    const size = Math.min(left, 500 + int(2000));
    left -= size;
    const kind: Round['kind'] = rounds.length === 0 ? 'burst' : rounds.length === 1 ? 'reload' : rounds.length === 2 ? 'stay' : pick(['burst', 'reload', 'stay'] as const);
    const calls = Array.from({ length: size }, one);
    // Answers still pending when the page reloads or wanders. The reload is asked for over WebDriver, whose
    // commands can take seconds on a loaded machine: the answers it must find pending come later still.
    if (kind !== 'burst') for (let i = 0; i < 3; i += 1) calls[int(size)] = slow(kind === 'reload' ? RELOAD_PENDING_MS : 1500);
    rounds.push({ kind, calls, after: 20 + int(300) });
  }
  return { seed, rounds };
}

// The page's side of a round: makes what the calls build, sends them all, and checks each answer there,
// so that only the calls that went wrong cross back over WebDriver.
const SEND = `
  const [calls, round] = arguments;
  const nested = (n, leaf) => { let v = leaf; for (let i = 0; i < n; i += 1) v = [v]; return v; };
  const lone = (n) => String.fromCharCode(0xd800 + n);
  const rawValue = (n) => {
    const cyclic = {}; cyclic.self = cyclic;
    return [undefined, BigInt(n), new Date(n), new Map([[n, n]]), new Uint8Array(n), cyclic, false, new ArrayBuffer(n)][n % 8];
  };
  const make = {
    pad: (c, n) => [c.cmd, { ...c.args, pad: 'x'.repeat(n) }],
    nest: (c, n) => [c.cmd, { ...c.args, v: nested(n, 0) }],
    lone: (c, n) => [c.cmd + lone(n), c.args],
    'raw-pad': (c, n) => JSON.stringify({ cmd: c.cmd, args: { pad: 'y'.repeat(n) } }),
    'raw-nest': (c, n) => '{"cmd":"' + c.cmd + '","args":{"v":' + '['.repeat(n) + ']'.repeat(n) + '}}',
    'raw-nest-cmd': (c, n) => '{"cmd":' + '['.repeat(n) + ']'.repeat(n) + '}',
    'raw-deep-object': (c, n) => { let v = { cmd: c.cmd }; for (let i = 0; i < n; i += 1) v = { cmd: c.cmd, args: v }; return v; },
    'raw-lone': (c, n) => '{"cmd":"' + c.cmd + lone(n) + '"}',
    'raw-nul-tail': (c, n) => JSON.stringify({ cmd: c.cmd }) + String.fromCharCode(0) + 'z'.repeat(n),
    'raw-value': (c, n) => rawValue(n),
    'raw-huge': (c, n) => JSON.stringify({ cmd: c.cmd, args: { pad: 'z'.repeat(1024 * 1024 + n) } }),
  };
  const text = (e) => (typeof e === 'string' ? e : e && typeof e.message === 'string' ? e.message : String(e));
  const state = { round, left: calls.length, wrong: [] };
  window.__fuzz = state;
  calls.forEach((c, i) => {
    const settle = (ok, v) => {
      const e = c.expected;
      const fits = e.ok
        ? ok && (!('value' in e) || JSON.stringify(v) === JSON.stringify(e.value))
        : !ok && text(v).startsWith(e.starts);
      if (!fits) state.wrong.push([i, ok ? 'result ' + String(JSON.stringify(v)).slice(0, 80) : text(v).slice(0, 160)]);
      state.left -= 1;
    };
    let sent;
    try {
      if (c.via === 'glue') {
        const [cmd, args] = c.build ? make[c.build.kind](c, c.build.n) : [c.cmd, c.args];
        sent = window.__QUREL_BRIDGE__.invoke(cmd, args);
      } else {
        sent = window.webkit.messageHandlers.qurel.postMessage(c.build ? make[c.build.kind](c, c.build.n) : c.message);
      }
    } catch (error) {
      sent = Promise.reject(error);
    }
    Promise.resolve(sent).then((v) => settle(true, v), (error) => settle(false, error));
  });
  return true;`;

// While answers are pending the page tries to leave: a download by navigation (the page stays), another
// origin and a data: address in the window and in frames (refused). Foreign pages report to the fuzz server.
const WANDER = `
  const [files] = arguments;
  const frames = [];
  const steps = [
    () => { location.href = URL.createObjectURL(new Blob(['not a page'], { type: 'application/octet-stream' })); },
    () => { location.href = files + '/foreign?window'; },
    () => { location.href = 'data:text/html,' + encodeURIComponent(window.__fuzzForeign('data-window')); },
    () => { const f = document.createElement('iframe'); f.src = files + '/foreign?frame'; document.body.appendChild(f); frames.push(f); },
    () => { const f = document.createElement('iframe'); f.src = 'data:text/html,' + encodeURIComponent(window.__fuzzForeign('data-frame')); document.body.appendChild(f); frames.push(f); },
  ];
  steps.forEach((step, i) => setTimeout(step, 20 + i * 60));
  setTimeout(() => frames.forEach((f) => f.remove()), 2000);
  return true;`;

/** The foreign page's script: it tries the bridge and reports to the fuzz server what happened. */
export function foreignPage(files: string, where: string): string {
  return `<!doctype html><meta charset="utf-8"><script>
    const report = (what) => { new Image().src = ${JSON.stringify(files)} + '/report?' + encodeURIComponent(${JSON.stringify(where)} + ' ' + what); };
    if (window.__QUREL_BRIDGE__) report('bridge-present');
    const handler = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.qurel;
    if (!handler) report('absent');
    else {
      try {
        Promise.resolve(handler.postMessage(JSON.stringify({ cmd: 'window.title' }))).then(() => report('executed'), () => report('refused'));
      } catch (error) { report('absent'); }
    }
  </script>`;
}

/** The page has the app's bridge and has finished loading. */
export async function appPage(session: Session, ms = 30_000): Promise<void> {
  await until(
    async () => ((await session.execute<boolean>(
      "return document.readyState === 'complete' && typeof window.__QUREL_BRIDGE__ === 'object' && location.href.startsWith('qurel://localhost/')",
    )) ? true : undefined),
    'the app page with its bridge',
    ms,
  );
}

/** Runs one seed's plan round by round. Returns what went wrong; the host must still answer at the end. */
export async function runFuzz(session: Session, plan: FuzzPlan, files: string, roundMs = 120_000): Promise<FuzzOutcome> {
  const wrong: string[] = [];
  let dropped = 0;
  const started = Date.now();
  const describe = (round: number, call: FuzzCall, what: string) =>
    `seed ${plan.seed} round ${round} ${call.via} ${String(call.cmd ?? JSON.stringify(call.message)).slice(0, 40)}` +
    `${call.build ? ` [${call.build.kind} ${call.build.n}]` : ''} ${JSON.stringify(call.args ?? null).slice(0, 60)} → ${what}`;
  for (const [r, round] of plan.rounds.entries()) {
    await appPage(session);
    await session.execute(`window.__fuzzForeign = (where) => ${JSON.stringify(foreignPage(files, '@'))}.replace('@', where); return true;`);
    await session.execute(SEND, round.calls, r);
    if (round.kind === 'stay') await session.execute(WANDER, files);
    if (round.kind === 'reload') {
      await new Promise((done) => setTimeout(done, round.after));
      // The answers so far are read in the same turn that asks for the reload; later ones go with the page.
      const state = await session.execute<{ left: number; wrong: Array<[number, string]> }>(
        'const s = window.__fuzz; location.reload(); return { left: s.left, wrong: s.wrong };',
      );
      dropped += state.left;
      for (const [i, what] of state.wrong) wrong.push(describe(r, round.calls[i], what));
      continue;
    }
    const state = await until(
      async () => {
        const s = await session.execute<{ round: number; left: number; wrong: Array<[number, string]> } | null>(
          'const s = window.__fuzz; return s && s.left === 0 ? { round: s.round, left: s.left, wrong: s.wrong } : s ? { round: s.round, left: s.left, wrong: null } : null',
        );
        return s && s.round === r && s.wrong ? s : undefined;
      },
      `seed ${plan.seed} round ${r}: every call to settle`,
      roundMs,
    ).catch(async (error: Error) => {
      const s = await session.execute<{ left: number } | null>('return window.__fuzz ? { left: window.__fuzz.left } : null').catch(() => null);
      throw new Error(`${error.message} (${s ? `${s.left} of ${round.calls.length} without an answer` : 'the page was replaced'})`);
    });
    for (const [i, what] of state.wrong) wrong.push(describe(r, round.calls[i], what));
  }
  await appPage(session);
  const title = await session.invoke('window.title');
  if (!title.ok || title.value !== TITLE) wrong.push(`seed ${plan.seed}: the host did not answer afterwards (${JSON.stringify(title)})`);
  return { wrong, dropped, ms: Date.now() - started };
}

export interface FuzzServer {
  url: string;
  /** What foreign pages reported: `<where> <what>`. */
  reports: string[];
  close(): Promise<void>;
}

/** The fuzz run's file server on loopback: bodies fast, slow and cut, statuses, and the foreign page. */
export async function startFuzzServer(): Promise<FuzzServer> {
  const reports: string[] = [];
  let url = '';
  const server = createServer((request, response) => {
    const [, kind, a, b] = (request.url ?? '').split(/[/?]/);
    if (kind === 'bytes' || kind === 'slow') {
      const body = fuzzBody(Number(kind === 'slow' ? b : a));
      response.writeHead(200, { 'content-type': 'application/pdf', 'content-length': body.length });
      if (kind === 'bytes') return response.end(body);
      response.write(body.subarray(0, body.length >> 1));
      setTimeout(() => response.end(body.subarray(body.length >> 1)), Number(a));
      return;
    }
    if (kind === 'status') {
      response.writeHead(Number(a));
      return response.end();
    }
    if (kind === 'cut') {
      response.writeHead(200, { 'content-type': 'application/pdf', 'content-length': Number(a) });
      response.write(fuzzBody(Number(a) >> 1));
      setTimeout(() => response.destroy(), 50);
      return;
    }
    if (kind === 'foreign') {
      response.writeHead(200, { 'content-type': 'text/html; charset=utf-8' });
      return response.end(foreignPage(url, `foreign-${a ?? ''}`));
    }
    if (kind === 'report') reports.push(decodeURIComponent(request.url?.split('?')[1] ?? ''));
    response.writeHead(204);
    response.end();
  });
  await new Promise<void>((done) => server.listen(0, '127.0.0.1', done));
  url = `http://127.0.0.1:${(server.address() as AddressInfo).port}`;
  return {
    url,
    reports,
    close: () => {
      server.closeAllConnections();
      return new Promise((done) => server.close(() => done()));
    },
  };
}

/** Foreign pages that reached the bridge, or found it in their scope. */
export const foreignBreaches = (reports: string[]) => reports.filter((r) => / (executed|bridge-present)$/.test(r));

/** Proportional set size, resident size and anonymous memory of one process, in KiB. */
export function memoryKib(pid: number): Memory {
  const field = (text: string, name: string) => Number(new RegExp(`^${name}:\\s+(\\d+)`, 'm').exec(text)?.[1] ?? NaN);
  const rollup = readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8');
  return {
    pss: field(rollup, 'Pss'),
    anonymous: field(rollup, 'Anonymous'),
    rss: field(readFileSync(`/proc/${pid}/status`, 'utf8'), 'VmRSS'),
  };
}


export type Memory = { pss: number; rss: number; anonymous: number };

export interface FuzzHost {
  session: Session;
  pid: number;
  /** The host's memory once its page had settled. */
  start: Memory;
}

/** A fresh host with the app page loaded and settled. */
export async function openFuzzHost(driver: Driver): Promise<FuzzHost> {
  const tag = randomUUID();
  const session = await driver.session({ [TAG]: tag });
  // A round's thousands of messages go ahead of WebDriver's own in the host: on a loaded machine the
  // command that sends them can take tens of seconds to be answered.
  await session.setScriptTimeout(SCRIPT_MS);
  await appPage(session);
  const pid = await until(async () => hostPid(tag), 'the host process');
  await sleep(SETTLE_MS);
  return { session, pid, start: memoryKib(pid) };
}

/** The figures that grew from `from` to `to` beyond the budget, described; empty when within it. */
export const overBudget = (from: Memory, to: Memory, budget = GROWTH_KIB) =>
  (['anonymous', 'rss'] as const)
    .filter((figure) => to[figure] - from[figure] >= budget[figure])
    .map((figure) => `${figure} grew by ${((to[figure] - from[figure]) / 1024).toFixed(1)} MiB (budget ${(budget[figure] / 1024).toFixed(0)} MiB)`);

/** The figures of one measurement, in MiB. */
export const describeMemory = (m: Memory) =>
  `RSS ${(m.rss / 1024).toFixed(1)}, anonymous ${(m.anonymous / 1024).toFixed(1)}, PSS ${(m.pss / 1024).toFixed(1)} MiB`;

export interface SeedRun {
  outcome: FuzzOutcome;
  /** Foreign pages that reached the bridge. */
  breaches: string[];
  /** The host's memory before the run, and after it and a settle time. */
  before: Memory;
  after: Memory;
}

/** Runs one seed in the host. */
export async function fuzzSeed(host: FuzzHost, files: FuzzServer, seed: number): Promise<SeedRun> {
  files.reports.length = 0;
  const before = memoryKib(host.pid);
  const outcome = await runFuzz(host.session, fuzzPlan(seed, MESSAGES, files.url, await freePort()), files.url);
  await sleep(SETTLE_MS);
  return { outcome, breaches: foreignBreaches(files.reports), before, after: memoryKib(host.pid) };
}
