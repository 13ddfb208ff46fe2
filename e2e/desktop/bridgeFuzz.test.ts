// The bridge fuzzed from the page: seeded runs of 10,000 messages, each in a fresh host. Every call settles
// as its kind calls for unless its page was reloaded, no page of another origin reaches the bridge, the
// host lives on and its memory comes back near where it started. Beside them, the faults the fuzzing
// found, one by one, and large answers back to back.
import { randomBytes } from 'node:crypto';
import { createServer, type Server } from 'node:http';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { MESSAGES, appPage, describeMemory, fuzzSeed, openFuzzHost, overBudget, startFuzzServer, type FuzzServer } from '../../testing/desktop/bridgeFuzz';
import { Driver, freePort, type Session } from '../../testing/desktop/webdriver';

const SEEDS = [11, 23, 37];
const MIB_20 = 20 * 1024 * 1024;

let driver: Driver;
let files: FuzzServer;

beforeAll(async () => {
  files = await startFuzzServer();
  driver = await Driver.start();
}, 60_000);

afterAll(async () => {
  await driver?.stop();
  await files?.close();
});

/** A host with the app page loaded; its scripts may run `scriptMs`, inside the tests' own limits. */
async function openHost(scriptMs: number): Promise<Session> {
  const session = await driver.session();
  await session.setScriptTimeout(scriptMs);
  await appPage(session);
  return session;
}

describe(`${MESSAGES} fuzzed bridge messages from the page`, () => {
  it.each(SEEDS)('seed %i: every call settles as its kind calls for, foreign pages never reach the bridge, memory comes back', async (seed) => {
    const host = await openFuzzHost(driver);
    try {
      const { outcome, breaches, before, after } = await fuzzSeed(host, files, seed);
      console.log(
        `bridge fuzz seed ${seed}: ${outcome.wrong.length ? 'FAILED' : 'passed'} in ${(outcome.ms / 1000).toFixed(1)} s, ` +
          `${outcome.dropped} answers dropped with reloaded pages; host ${describeMemory(before)} → ${describeMemory(after)}`,
      );
      expect(outcome.wrong, `seed ${seed}`).toEqual([]);
      expect(breaches, `seed ${seed}`).toEqual([]);
      // A reload with nothing pending would not test the dropping of answers.
      expect(outcome.dropped, `seed ${seed}`).toBeGreaterThan(0);
      expect(overBudget(before, after), `seed ${seed}`).toEqual([]);
    } finally {
      await host.session.end();
    }
  }, 600_000);
});

describe('faults the fuzzing found', () => {
  let session: Session;
  beforeAll(async () => {
    session = await openHost(40_000);
  }, 60_000);
  afterAll(() => session?.end());

  const post = (build: string) =>
    session.executeAsync<[boolean, string]>(
      `const done = arguments[arguments.length - 1];
       window.webkit.messageHandlers.qurel.postMessage(${build}).then(
         (value) => done([true, JSON.stringify(value)]), (error) => done([false, error.message]));`,
    );

  // The host read a message only up to a NUL in it, and ran the call written before the NUL.
  it.each([
    ['text after the NUL', `'{"cmd":"window.title"}' + String.fromCharCode(0) + 'rest'`],
    ['a NUL at the end', `'{"cmd":"window.title"}' + String.fromCharCode(0)`],
    ['the command cut by a NUL', `'{"cmd":"window.title' + String.fromCharCode(0) + 'x"}'`],
  ])('a raw message with %s is refused as malformed, not run', async (_, build) => {
    expect(await post(build)).toEqual([false, 'invalid bridge message']);
  });

  // A load that starts and ends as a download leaves the page in place; the host took it for a new page,
  // dropped its pending answers (WebKit then resolved them with nothing) and forgot its close subscription.
  it('a load that becomes a download leaves the page its pending answers and its close subscription', async () => {
    const result = await session.executeAsync<{ answer: unknown; subscribed: unknown; url: string }>(
      `const done = arguments[arguments.length - 1];
       window.__QUREL_BRIDGE__.listen('window.close_requested', () => undefined).then(async (unlisten) => {
         const pending = window.__QUREL_BRIDGE__.invoke('download_remote_file', { url: arguments[0] });
         location.href = URL.createObjectURL(new Blob(['not a page'], { type: 'application/octet-stream' }));
         const answer = await pending.catch((error) => String(error));
         // The host answers true when it still held the subscription it ends.
         done({ answer, subscribed: await unlisten(), url: location.href });
       });`,
      `${files.url}/slow/1500/6`,
    );
    expect(result).toEqual({ answer: Buffer.from([3, 10, 17, 24, 31, 38]).toString('base64'), subscribed: true, url: 'qurel://localhost/index.html' });
  }, 60_000);
});

describe('large answers', () => {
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
    session = await openHost(100_000);
  }, 60_000);

  afterAll(async () => {
    await session?.end();
    await new Promise<void>((done) => server.close(() => done()));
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
});
