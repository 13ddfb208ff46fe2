// download_remote_file in the desktop window: 20 MiB from a loopback server to bytes in the page.
// The application's Base64 form beside the JSON-array form (the bench's own host build, which answers
// the bytes as an array of integers), and the host's peak memory.
import { randomBytes, randomUUID } from 'node:crypto';
import { readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { loadavg } from 'node:os';
import { resolve } from 'node:path';

import { Driver, until, type Session } from '../testing/desktop/webdriver.ts';
import { TAG, descendants, hostPid, processes } from '../testing/desktop/processes.ts';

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

// The host is found by this run's tag in its environment.
const tag = randomUUID();
const memoryKiB = (pid: number, field: 'VmRSS' | 'VmHWM') =>
  Number(readFileSync(`/proc/${pid}/status`, 'utf8').match(new RegExp(`${field}:\\s+(\\d+)`))?.[1] ?? 0);

// CPU time (ms) of the host and every process under it (web and network processes); load-independent.
const cpuMs = (root: number) =>
  [...processes().filter((p) => p.pid === root), ...descendants(root)].reduce((ms, p) => ms + p.ticks * 10, 0);

const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const mib = (kib: number) => (kib / 1024).toFixed(1);

const JSON_ARRAY_HOST = resolve('build/cmake/tools/qurel-bench-json-array-host');

// One download in the page: the bridge call, then the answer to bytes as the form needs it, and a
// checksum of the bytes so that nothing is left undone.
const downloadScript = (toBytes: string) => `
  const done = arguments[arguments.length - 1];
  (async () => {
    const toBytes = ${toBytes};
    const start = performance.now();
    const answer = await window.__QUREL_BRIDGE__.invoke('download_remote_file', { url: arguments[0] });
    const answered = performance.now();
    const bytes = await toBytes(answer);
    const end = performance.now();
    let sum = 0;
    for (let i = 0; i < bytes.length; i += 1) sum = (sum * 31 + bytes[i]) >>> 0;
    return { ms: end - start, toBytesMs: end - answered, length: bytes.length, sum };
  })().then(done, (error) => done({ error: String(error) }));`;

// The same order of decoders as the page's glue: the native one, the data-URL decoder, atob.
const fromBase64 = `async (text) => {
  if (typeof Uint8Array.fromBase64 === 'function') return Uint8Array.fromBase64(text);
  try {
    const response = await fetch('data:application/octet-stream;base64,' + text);
    if (response.ok) return new Uint8Array(await response.arrayBuffer());
  } catch {}
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i += 1) bytes[i] = binary.charCodeAt(i);
  return bytes;
}`;
const fromIntegerArray = 'async (array) => Uint8Array.from(array)';

interface Run {
  ms: number;
  toBytesMs: number;
  length: number;
  sum: number;
  error?: string;
}

async function download(session: Session, toBytes: string): Promise<Run> {
  const result = await session.executeAsync<Run>(downloadScript(toBytes), url);
  if (result.error || result.length !== SIZE || result.sum !== expected) {
    throw new Error(`download came back wrong: ${JSON.stringify(result)}`);
  }
  return result;
}

async function openWindow(env: Record<string, string>, binary?: string): Promise<Session> {
  const session = await driver.session(env, binary);
  await driver.request('POST', `/session/${session.id}/timeouts`, { script: 600_000 });
  await until(async () => ((await session.execute<string>('return document.readyState')) === 'complete' ? true : undefined), 'the page');
  return session;
}

const driver = await Driver.start();
try {
  const app = await openWindow({ [TAG]: tag });
  let base64Runs: Run[];
  let idleKiB: number;
  let peakKiB: number;
  let cpuPerRun: number;
  try {
    const pid = await until(async () => hostPid(tag), 'the host process');
    idleKiB = memoryKiB(pid, 'VmRSS');
    const cpuBefore = cpuMs(pid);
    base64Runs = [];
    for (let run = 0; run < RUNS; run += 1) base64Runs.push(await download(app, fromBase64));
    peakKiB = memoryKiB(pid, 'VmHWM');
    cpuPerRun = (cpuMs(pid) - cpuBefore) / RUNS;
  } finally {
    await app.end();
  }

  // The JSON-array form takes seconds and hundreds of MiB: one run in a window of its own.
  const jsonHost = await openWindow({}, JSON_ARRAY_HOST);
  let json: Run;
  try {
    json = await download(jsonHost, fromIntegerArray);
  } finally {
    await jsonHost.end();
  }

  const base64Ms = median(base64Runs.map((run) => run.ms));
  console.log(
    `download_remote_file 20 MiB, loopback to bytes in the page (Base64 form, median of ${RUNS}): ${base64Ms.toFixed(0)} ms ` +
      `(runs ${base64Runs.map((run) => run.ms.toFixed(0)).join(', ')}, of which Base64 to bytes ` +
      `${base64Runs.map((run) => run.toBytesMs.toFixed(0)).join(', ')}; budget 1500 ms; load average ${loadavg()[0].toFixed(1)}); ` +
      `CPU time of the host and its web processes ${cpuPerRun.toFixed(0)} ms per download`,
  );
  console.log(
    `  JSON-array form, same run: ${json.ms.toFixed(0)} ms (of which array to bytes ${json.toBytesMs.toFixed(0)} ms); ` +
      `ratio ${(json.ms / base64Ms).toFixed(1)}x (budget >= 10x)`,
  );
  console.log(`  host memory: ${mib(idleKiB)} MiB before, peak ${mib(peakKiB)} MiB during the Base64 downloads (VmHWM)`);
} finally {
  await driver.stop();
  server.close();
}
