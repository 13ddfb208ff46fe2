import type { Page } from '@playwright/test';
import { api, apiSignIn, expect, signIn, test } from './fixtures';
import { answerPrompts } from './interviewFlow';

// What the page keeps on this machine per user: practice histories and answer figures.
const localUserData = (page: Page) =>
  page.evaluate(() => Object.keys(localStorage).filter((key) => /^qurel\.(practice|delivery)\./.test(key)).sort());

/** Runs one request on a store of the answers' audio database, which is made as the page makes it when missing. */
const onAudio = <T>(page: Page, work: 'count' | 'seed', owners: string[] = []) =>
  page.evaluate(
    ({ work, owners }) =>
      new Promise<T>((resolve, reject) => {
        const opening = indexedDB.open('qurel.replay', 1);
        opening.onupgradeneeded = () => {
          for (const name of ['audio', 'takes']) opening.result.createObjectStore(name, { keyPath: ['owner', 'interview', 'take'] });
        };
        opening.onerror = () => reject(opening.error);
        opening.onsuccess = () => {
          const db = opening.result;
          const transaction = db.transaction(['audio', 'takes'], 'readwrite');
          const audio = transaction.objectStore('audio');
          let answer: unknown;
          if (work === 'count') {
            const counting = audio.getAll();
            counting.onsuccess = () => (answer = (counting.result as Array<{ owner: string }>).map((take) => take.owner).sort());
          } else {
            for (const owner of owners) {
              audio.put({ owner, interview: '7', take: 'a', samples: new Int16Array(4).buffer });
              transaction.objectStore('takes').put({ owner, interview: '7', take: 'a', storedAt: 1, bytes: 8 });
            }
          }
          transaction.oncomplete = () => {
            db.close();
            resolve(answer as T);
          };
        };
      }),
    { work, owners },
  );

test('local data goes with its question and with the account, though no page that writes it was opened; other users\' audio stays', async ({ page, request, mobile }) => {
  const token = await apiSignIn(request, mobile);
  const job = await api<{ id: number }>(request, token, 'POST', 'jobs/', { title: '前端工程师', jd_text: '负责前端开发，熟悉 React。' });
  const question = await api<{ id: number }>(request, token, 'POST', 'questions/', { job: job.id, category: 'predicted', importance: 1, content: '如何排查页面性能问题？', answer_guide: '' });
  await signIn(page, mobile);
  // Written as the features write them; the second history is of a question the service no longer lists.
  const kept = await page.evaluate((questionId) => {
    const user = JSON.parse(localStorage.getItem('qurel.desktop.user') ?? '{}') as { id?: number; mobile?: string };
    const own = encodeURIComponent(String(user.id ?? user.mobile));
    const service = encodeURIComponent(`${location.origin}/api/app/`);
    const history = (id: number) => `qurel.practice.${service}:${own}:${id}`;
    const written = [history(questionId), history(questionId + 1000), `qurel.delivery.${service}:${own}`, `qurel.delivery.${service}:${own}:7`];
    written.forEach((key) => localStorage.setItem(key, '[]'));
    return [written[0], written[2], written[3]].sort();
  }, question.id);
  // The answers' audio of this user at this service, and of someone else, kept as the replay keeps it.
  const owners = await page.evaluate(() => {
    const user = JSON.parse(localStorage.getItem('qurel.desktop.user') ?? '{}') as { id?: number; mobile?: string };
    const own = String(user.id ?? user.mobile);
    return [JSON.stringify([`${location.origin}/api/app/`, own]), JSON.stringify([`${location.origin}/api/app/`, `${own}0`])];
  });
  await onAudio(page, 'seed', owners);

  await page.reload();
  await expect.poll(() => localUserData(page)).toEqual(kept);

  answerPrompts(page);
  await page.getByRole('button', { name: '设置', exact: true }).click();
  await page.getByRole('button', { name: '注销用户' }).click();
  await expect(page.getByRole('button', { name: '手机号登录' })).toBeVisible();
  expect(await localUserData(page)).toEqual([]);
  await expect.poll(() => onAudio<string[]>(page, 'count')).toEqual([owners[1]]);
});
