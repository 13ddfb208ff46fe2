// The bridge under load: bursts of random calls from the login window, and large answers back to back.
// Every call settles with the answer its kind calls for, and the host lives on to answer the next.
import { randomBytes } from 'node:crypto';
import { createServer, type Server } from 'node:http';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { burstCalls, runBurst, unexpectedAnswers } from './bridgeBurst';
import { Driver, freePort, until, type Session } from './webdriver';

const SEEDS = [11, 23, 37, 41, 53];
const MIB_20 = 20 * 1024 * 1024;

let driver: Driver;
let session: Session;
let server: Server;
let fileUrl: string;
const file = randomBytes(MIB_20);
const checksum = (bytes: Uint8Array) => bytes.reduce((sum, byte) => (sum * 31 + byte) >>> 0, 0);

beforeAll(async () => {
  server = createServer((_, response) => {
    response.writeHead(200, { 'content-type': 'application/pdf', 'content-length': file.length });
    response.end(file);
  });
  const port = await freePort();
  await new Promise<void>((done) => server.listen(port, '127.0.0.1', done));
  fileUrl = `http://127.0.0.1:${port}/resume.pdf`;
  driver = await Driver.start();
  session = await driver.session();
  await driver.request('POST', `/session/${session.id}/timeouts`, { script: 120_000 });
  await until(
    async () => ((await session.execute<boolean>('return Boolean(document.querySelector(\'input[placeholder="请输入手机号"]\'))')) ? true : undefined),
    'the login window',
    30_000,
  );
}, 60_000);

afterAll(async () => {
  await session?.end();
  await driver?.stop();
  await new Promise<void>((done) => server.close(() => done()));
});

describe('a burst of 2,000 bridge calls sent at once', () => {
  it.each(SEEDS)('seed %i: every call settles as its kind calls for, and the host answers afterwards', async (seed) => {
    const outcome = await runBurst(session, burstCalls(seed, 2000, await freePort()), 90_000);
    expect(unexpectedAnswers(outcome)).toEqual([]);
    expect(await session.invoke('window.title')).toEqual({ ok: true, value: '知行岛' });
  }, 150_000);
});

it('answers four 20 MiB downloads in a row with the file’s bytes', async () => {
  const sums = await session.executeAsync<Array<[number, number] | string>>(
    `const done = arguments[arguments.length - 1];
     (async () => {
       const sums = [];
       for (let i = 0; i < 4; i += 1) {
         const text = await window.__QUREL_BRIDGE__.invoke('download_remote_file', { url: arguments[0] });
         const bytes = atob(text);
         let sum = 0;
         for (let j = 0; j < bytes.length; j += 1) sum = (sum * 31 + bytes.charCodeAt(j)) >>> 0;
         sums.push([bytes.length, sum]);
       }
       return sums;
     })().then(done, (error) => done([String(error)]));`,
    fileUrl,
  );
  expect(sums).toEqual(Array(4).fill([MIB_20, checksum(file)]));
}, 120_000);
