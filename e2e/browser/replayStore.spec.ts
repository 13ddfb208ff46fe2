// The answers' audio store in Chromium's own IndexedDB, driven on a page of the interface's sources:
// the caps by count and by size, the takes whose figures went, and what each user sees and removes.
import { fileURLToPath } from 'node:url';
import { createServer, type ViteDevServer } from 'vite';
import { expect, test, type Page } from '@playwright/test';

type Store = typeof import('../../interface/interview/replay/audioStore');

declare global {
  interface Window {
    replayStore: Store;
    /** Signs the given user id in, as far as the store can tell. */
    signInAs: (id: number) => void;
  }
}

let server: ViteDevServer;
let origin = '';

test.beforeAll(async () => {
  server = await createServer({
    configFile: fileURLToPath(new URL('../../interface/vite.config.ts', import.meta.url)),
    server: { port: 0, host: '127.0.0.1' },
    logLevel: 'error',
  });
  await server.listen();
  origin = new URL(server.resolvedUrls?.local[0] ?? '').origin;
});

test.afterAll(async () => {
  await server?.close();
});

async function openStore(page: Page) {
  await page.goto(origin);
  await page.evaluate(async () => {
    window.replayStore = (await import(/* @vite-ignore */ `${location.origin}/interview/replay/audioStore.ts`)) as Store;
    const { USER_KEY } = (await import(/* @vite-ignore */ `${location.origin}/service/session.ts`)) as typeof import('../../interface/service/session');
    window.signInAs = (id) => localStorage.setItem(USER_KEY, JSON.stringify({ id, mobile: `1380000000${id}` }));
  });
}

/** Stores a take of `samples` samples as `user`, keeping the listed takes of that interview. */
const store = (page: Page, user: number, interview: number, take: string, keep: string[] = [], samples = 2000, caps = { interviews: 20, bytes: 1e9 }) =>
  page.evaluate(
    async ({ user, interview, take, keep, samples, caps }) => {
      window.signInAs(user);
      await window.replayStore.storeAudio(interview, take, new Int16Array(samples).fill(interview), new Set(keep), caps);
    },
    { user, interview, take, keep, samples, caps },
  );

/** Each listed interview's takes on this machine, as `user` sees them. */
const kept = (page: Page, user: number, interviews: number[]) =>
  page.evaluate(
    async ({ user, interviews }) => {
      window.signInAs(user);
      const found: Record<number, string[]> = {};
      for (const id of interviews) {
        const takes = [...(await window.replayStore.audioTakes(id))].sort();
        if (takes.length > 0) found[id] = takes;
      }
      return found;
    },
    { user, interviews },
  );

test('keeps the newest interviews up to the count cap; a new take makes its interview the newest', async ({ page }) => {
  await openStore(page);
  const caps = { interviews: 3, bytes: 1e9 };
  for (const interview of [1, 2, 3, 4, 5]) await store(page, 7, interview, 'a', [], 2000, caps);
  expect(await kept(page, 7, [1, 2, 3, 4, 5])).toEqual({ 3: ['a'], 4: ['a'], 5: ['a'] });
  await store(page, 7, 3, 'b', ['a'], 2000, caps);
  await store(page, 7, 6, 'a', [], 2000, caps);
  expect(await kept(page, 7, [1, 2, 3, 4, 5, 6])).toEqual({ 3: ['a', 'b'], 5: ['a'], 6: ['a'] });
});

test('keeps whole interviews up to the size cap, the oldest going first; the newest alone loses only its oldest takes', async ({ page }) => {
  await openStore(page);
  // 2,000 samples are 4,000 bytes: two takes fit, a third does not.
  const caps = { interviews: 20, bytes: 10_000 };
  await store(page, 7, 1, 'a', [], 2000, caps);
  await store(page, 7, 2, 'a', [], 2000, caps);
  expect(await kept(page, 7, [1, 2])).toEqual({ 1: ['a'], 2: ['a'] });
  await store(page, 7, 3, 'a', [], 2000, caps);
  expect(await kept(page, 7, [1, 2, 3])).toEqual({ 2: ['a'], 3: ['a'] });
  await store(page, 7, 4, 'x', [], 2000, caps);
  await store(page, 7, 4, 'y', ['x'], 2000, caps);
  expect(await kept(page, 7, [2, 3, 4])).toEqual({ 4: ['x', 'y'] });
  await store(page, 7, 4, 'z', ['x', 'y'], 2000, caps);
  expect(await kept(page, 7, [4])).toEqual({ 4: ['y', 'z'] });
});

test('drops the takes of the interview whose figures are no longer kept', async ({ page }) => {
  await openStore(page);
  await store(page, 7, 1, 'a');
  await store(page, 7, 1, 'b', ['a']);
  await store(page, 7, 1, 'c', ['b']);
  expect(await kept(page, 7, [1])).toEqual({ 1: ['b', 'c'] });
});

test('gives each user only their own audio, samples as stored, and removes it by interview and by user', async ({ page }) => {
  await openStore(page);
  await store(page, 7, 1, 'a', [], 5);
  await store(page, 7, 2, 'a', [], 5);
  await store(page, 8, 1, 'b', [], 5);
  const read = (user: number, interview: number, take: string) =>
    page.evaluate(
      async ({ user, interview, take }) => {
        window.signInAs(user);
        const samples = await window.replayStore.readAudio(interview, take);
        return samples && [...samples];
      },
      { user, interview, take },
    );
  expect(await read(7, 2, 'a')).toEqual([2, 2, 2, 2, 2]);
  expect(await read(8, 1, 'a')).toBeNull();
  expect(await kept(page, 8, [1, 2])).toEqual({ 1: ['b'] });

  await page.evaluate(async () => {
    window.signInAs(7);
    await window.replayStore.forgetInterviewAudio(1);
  });
  expect(await kept(page, 7, [1, 2])).toEqual({ 2: ['a'] });
  expect(await kept(page, 8, [1])).toEqual({ 1: ['b'] });

  await page.evaluate(async () => {
    window.signInAs(7);
    await window.replayStore.forgetUserAudio();
  });
  expect(await kept(page, 7, [1, 2])).toEqual({});
  expect(await kept(page, 8, [1])).toEqual({ 1: ['b'] });
});
