// download_remote_file in the desktop window: 20 MiB from a loopback server to bytes in the page.
// Base64 form (what the host answers) beside the JSON-array form, and the host's peak memory.
import { randomBytes, randomUUID } from 'node:crypto';
import { readdirSync, readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { loadavg } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

// The WebDriver client is shared with the desktop tests, which run where __dirname is defined.
(globalThis as { __dirname?: string }).__dirname = join(dirname(fileURLToPath(import.meta.url)), '../interface/e2e/desktop');
const { Driver, until } = await import('../interface/e2e/desktop/webdriver.ts');

const SIZE = 20 * 1024 * 1024;
const RUNS = 3;

const file = randomBytes(SIZE);
const checksum = (bytes: Uint8Array) => {
  let sum = 0;
  for (let i = 0; i < bytes.length; i += 1) sum = (sum * 31 + bytes[i]) >>> 0;
  return sum;
};
const expected = checksum(file);

const server = createServer((_, response) => {
  response.writeHead(200, { 'content-type': 'application/pdf', 'content-length': SIZE });
  response.end(file);
});
await new Promise<void>((done) => server.listen(0, '127.0.0.1', done));
const address = server.address();
const url = `http://127.0.0.1:${typeof address === 'object' && address ? address.port : 0}/resume.pdf`;

// The host process is the one carrying this run's tag in its environment.
const tag = randomUUID();
function hostPid(): number | undefined {
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      if (!readFileSync(`/proc/${entry}/cmdline`, 'utf8').includes('qurel-interview-assistant')) continue;
      if (readFileSync(`/proc/${entry}/environ`, 'utf8').includes(`QUREL_BENCH_TAG=${tag}`)) return Number(entry);
    } catch {
      // the process ended while being looked at
    }
  }
  return undefined;
}
const memoryKiB = (pid: number, field: 'VmRSS' | 'VmHWM') =>
  Number(readFileSync(`/proc/${pid}/status`, 'utf8').match(new RegExp(`${field}:\\s+(\\d+)`))?.[1] ?? 0);

// CPU time (ms) of the host and every process under it (web and network processes); load-independent.
function cpuMs(root: number): number {
  const stats = new Map<number, { parent: number; ticks: number }>();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const fields = readFileSync(`/proc/${entry}/stat`, 'utf8').replace(/^.*\) /, '').split(' ');
      stats.set(Number(entry), { parent: Number(fields[1]), ticks: Number(fields[11]) + Number(fields[12]) });
    } catch {
      // the process ended while being looked at
    }
  }
  const inTree = (pid: number): boolean => pid === root || (pid > 1 && stats.has(pid) && inTree(stats.get(pid)!.parent));
  let ticks = 0;
  for (const [pid, stat] of stats) if (inTree(pid)) ticks += stat.ticks;
  return ticks * 10;
}

const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const mib = (kib: number) => (kib / 1024).toFixed(1);

const driver = await Driver.start();
try {
  const session = await driver.session({ QUREL_BENCH_TAG: tag });
  try {
    await driver.request('POST', `/session/${session.id}/timeouts`, { script: 600_000 });
    await until(async () => ((await session.execute<string>('return document.readyState')) === 'complete' ? true : undefined), 'the page');
    const pid = await until(async () => hostPid(), 'the host process');
    const idleKiB = memoryKiB(pid, 'VmRSS');

    // The page glue's own steps: the bridge call, then Base64 to bytes.
    const base64Script = `
      const done = arguments[arguments.length - 1];
      (async () => {
        const decode = (text) => {
          if (typeof Uint8Array.fromBase64 === 'function') return Uint8Array.fromBase64(text);
          const binary = atob(text);
          const bytes = new Uint8Array(binary.length);
          for (let i = 0; i < binary.length; i += 1) bytes[i] = binary.charCodeAt(i);
          return bytes;
        };
        const start = performance.now();
        const text = await window.__QUREL_BRIDGE__.invoke('download_remote_file', { url: arguments[0] });
        const answered = performance.now();
        const bytes = decode(text);
        const ms = performance.now() - start;
        const decodeMs = performance.now() - answered;
        let sum = 0;
        for (let i = 0; i < bytes.length; i += 1) sum = (sum * 31 + bytes[i]) >>> 0;
        return { ms, decodeMs, length: bytes.length, sum };
      })().then(done, (error) => done({ error: String(error) }));`;
    const base64Runs: number[] = [];
    const decodeRuns: number[] = [];
    const cpuBefore = cpuMs(pid);
    for (let run = 0; run < RUNS; run += 1) {
      const result = await session.executeAsync<{ ms: number; decodeMs: number; length: number; sum: number; error?: string }>(
        base64Script,
        url,
      );
      if (result.error || result.length !== SIZE || result.sum !== expected) {
        throw new Error(`download came back wrong: ${JSON.stringify(result)}`);
      }
      base64Runs.push(result.ms);
      decodeRuns.push(result.decodeMs);
    }
    const peakKiB = memoryKiB(pid, 'VmHWM');
    const cpuPerRun = (cpuMs(pid) - cpuBefore) / RUNS;

    // JSON-array form, built in the page for the bench only: its answer text crosses the same bridge
    // (as the argument of a call the host refuses at once), then is parsed into bytes as the page would.
    // The download itself is left out, so the figure understates that form.
    const jsonScript = `
      const done = arguments[arguments.length - 1];
      (async () => {
        const bridge = window.__QUREL_BRIDGE__;
        const bytes = Uint8Array.fromBase64
          ? Uint8Array.fromBase64(await bridge.invoke('download_remote_file', { url: arguments[0] }))
          : Uint8Array.from(atob(await bridge.invoke('download_remote_file', { url: arguments[0] })), (c) => c.charCodeAt(0));
        const answer = JSON.stringify({ ok: true, value: Array.from(bytes) });
        const start = performance.now();
        await bridge.invoke('download_remote_file', { url: answer }).catch(() => undefined);
        const crossed = performance.now();
        const parsed = Uint8Array.from(JSON.parse(answer).value);
        const end = performance.now();
        return { crossMs: crossed - start, parseMs: end - crossed, length: parsed.length, answerBytes: answer.length };
      })().then(done, (error) => done({ error: String(error) }));`;
    const json = await session.executeAsync<{ crossMs: number; parseMs: number; length: number; answerBytes: number; error?: string }>(jsonScript, url);
    if (json.error || json.length !== SIZE) throw new Error(`JSON-array form failed: ${JSON.stringify(json)}`);

    const base64Ms = median(base64Runs);
    const jsonMs = json.crossMs + json.parseMs;
    console.log(
      `download_remote_file 20 MiB, loopback to bytes in the page (Base64 form, median of ${RUNS}): ${base64Ms.toFixed(0)} ms ` +
        `(runs ${base64Runs.map((ms) => ms.toFixed(0)).join(', ')}, of which Base64 to bytes ` +
        `${decodeRuns.map((ms) => ms.toFixed(0)).join(', ')}; budget 1500 ms; load average ${loadavg()[0].toFixed(1)}); ` +
        `CPU time of the host and its web processes ${cpuPerRun.toFixed(0)} ms per download`,
    );
    console.log(
      `  JSON-array form, same run: ${jsonMs.toFixed(0)} ms (bridge crossing of its ${mib(json.answerBytes / 1024)} MiB answer ` +
        `${json.crossMs.toFixed(0)} ms + parse to bytes ${json.parseMs.toFixed(0)} ms, download excluded); ` +
        `ratio ${(jsonMs / base64Ms).toFixed(1)}x (budget >= 10x)`,
    );
    console.log(`  host memory: ${mib(idleKiB)} MiB before, peak ${mib(peakKiB)} MiB during the Base64 downloads (VmHWM)`);
  } finally {
    await session.end();
  }
} finally {
  await driver.stop();
  server.close();
}
