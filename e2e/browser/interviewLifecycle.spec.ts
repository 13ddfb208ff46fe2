import type { Page, Request, Route } from '@playwright/test';
import { api, apiSignIn, expect, signInHere, test, uniqueMobile } from './fixtures';
import { answerPrompts, openInterviewPage, startTextInterview } from './interviewFlow';

const LEAVE = '模拟面试正在进行中。切换页面将结束本次面试并生成复盘，是否继续？';
const START = '对话面试已准备好，确定正式开始吗？';

interface InterviewListItem {
  id: number;
  status?: string;
}

/**
 * Holds the page's next request matching `matches` before it reaches the service; `held` resolves
 * once it is being held, `release` lets it go on to the real service.
 */
async function holdNext(page: Page, url: string, matches: (request: Request) => boolean) {
  let caught: (route: Route) => void = () => undefined;
  const held = new Promise<Route>((resolve) => (caught = resolve));
  let release: () => void = () => undefined;
  const gate = new Promise<void>((resolve) => (release = resolve));
  await page.route(url, async (route) => {
    if (!matches(route.request())) return route.fallback();
    caught(route);
    await gate;
    await route.continue();
  });
  return { held, release };
}

/** Counts, in the page, the answers of reply requests that the page has read to the end. */
async function countRepliesRead(page: Page): Promise<() => Promise<number>> {
  await page.addInitScript(() => {
    const scope = window as unknown as { __repliesRead: number };
    scope.__repliesRead = 0;
    const text = Response.prototype.text;
    Response.prototype.text = async function (this: Response) {
      const body = await text.call(this);
      if (this.url.includes('/reply/')) scope.__repliesRead += 1;
      return body;
    };
  });
  return () => page.evaluate(() => (window as unknown as { __repliesRead: number }).__repliesRead);
}

/** Every text the message banner shows, recorded in the page (the banner clears itself after 3 s). */
async function recordBanners(page: Page): Promise<() => Promise<string[]>> {
  await page.addInitScript(() => {
    const shown: string[] = [];
    (window as unknown as { __banners: string[] }).__banners = shown;
    new MutationObserver(() => {
      const text = document.querySelector('.message-banner-text')?.textContent ?? '';
      if (text !== '' && shown.at(-1) !== text) shown.push(text);
      if (text === '' && shown.at(-1) !== '') shown.push('');
    }).observe(document, { childList: true, subtree: true, characterData: true });
  });
  return async () => (await page.evaluate(() => (window as unknown as { __banners: string[] }).__banners)).filter((text) => text !== '');
}

/** Lets the tasks the page has queued run, so that whatever an answer read a moment ago would show is on screen. */
const settle = (page: Page) => page.evaluate(() => new Promise((resolve) => setTimeout(() => requestAnimationFrame(resolve), 50)));

const nav = (page: Page, label: string) => page.getByRole('navigation', { name: '主导航' }).getByRole('button', { name: label });

function storeForgedToken(exp: number) {
  const payload = btoa(JSON.stringify({ exp })).replace(/=+$/, '').replace(/\+/g, '-').replace(/\//g, '_');
  localStorage.setItem('qurel.desktop.accessToken', `e30.${payload}.forged`);
}

test('an interview whose creation answers after the user left is deleted, and nothing of it follows the user', async ({ page, request, mobile }) => {
  const prompts = answerPrompts(page);
  const banners = await recordBanners(page);
  const token = await openInterviewPage(page, request, mobile);
  const replies: string[] = [];
  page.on('request', (sent) => {
    if (sent.url().includes('/reply/')) replies.push(sent.url());
  });
  await page.getByRole('radio', { name: /对话面试/ }).click();
  const creation = await holdNext(page, '**/api/app/interviews/', (sent) => sent.method() === 'POST');
  await page.getByRole('button', { name: '开始模拟面试' }).click();
  await expect(page.getByRole('button', { name: '正在准备…' })).toBeDisabled();
  await creation.held;

  await nav(page, '岗位管理').click();
  await expect(nav(page, '岗位管理')).toHaveAttribute('aria-current', 'page');
  const created = page.waitForResponse((answer) => answer.url().endsWith('/api/app/interviews/') && answer.request().method() === 'POST');
  const deleted = page.waitForResponse((answer) => /\/api\/app\/interviews\/\d+\/$/.test(answer.url()) && answer.request().method() === 'DELETE');
  creation.release();
  await created;
  await deleted;
  await settle(page);

  expect(await api<InterviewListItem[]>(request, token, 'GET', 'interviews/')).toEqual([]);
  expect(replies).toEqual([]);
  expect(await banners()).toEqual([]);
  await nav(page, '首页').click();
  await expect(nav(page, '首页')).toHaveAttribute('aria-current', 'page');
  expect(prompts).toEqual([START]);
});

test('a reply still on its way when the user confirmed leaving shows nothing on the next page', async ({ page, request, mobile }) => {
  const prompts = answerPrompts(page);
  const repliesRead = await countRepliesRead(page);
  const banners = await recordBanners(page);
  const token = await openInterviewPage(page, request, mobile);
  await startTextInterview(page);
  await expect(page.locator('.interview-message')).toHaveCount(1);

  const reply = await holdNext(page, '**/api/app/interviews/*/reply/', () => true);
  const field = page.getByPlaceholder('输入你的回答，Enter 发送，Shift + Enter 换行');
  await field.fill('我负责过前端性能优化。');
  await field.press('Enter');
  await reply.held;

  const dropped = page.waitForEvent('requestfailed', { predicate: (sent) => sent.url().includes('/reply/'), timeout: 10_000 });
  await nav(page, '岗位管理').click();
  await expect(nav(page, '岗位管理')).toHaveAttribute('aria-current', 'page');
  expect(prompts).toEqual([START, LEAVE]);
  const [ended] = await api<InterviewListItem[]>(request, token, 'GET', 'interviews/');
  expect(ended.status).toBe('completed');

  // Leaving dropped the reply before the interview was ended: its answer is never read.
  await dropped;
  const before = await banners();
  await settle(page);
  expect(await repliesRead()).toBe(1);
  expect(await banners()).toEqual(before);
  await expect(nav(page, '岗位管理')).toHaveAttribute('aria-current', 'page');
});

test('after the sign-in expired during an interview, the next user is never asked about it', async ({ page, request, mobile }) => {
  const prompts = answerPrompts(page);
  await openInterviewPage(page, request, mobile);
  await startTextInterview(page);
  await expect(page.locator('.interview-message')).toHaveCount(1);

  // The service rejects the forged token at the next answer.
  await page.evaluate(storeForgedToken, Math.floor(Date.now() / 1000) + 3600);
  const field = page.getByPlaceholder('输入你的回答，Enter 发送，Shift + Enter 换行');
  await field.fill('我的回答');
  await field.press('Enter');
  await expect(page.getByRole('button', { name: '手机号登录' })).toBeVisible();

  const next = uniqueMobile();
  await apiSignIn(request, next);
  await signInHere(page, next);
  await nav(page, '岗位管理').click();
  await expect(nav(page, '岗位管理')).toHaveAttribute('aria-current', 'page');
  await page.getByRole('button', { name: '退出登录' }).click();
  await expect(page.getByRole('button', { name: '手机号登录' })).toBeVisible();
  expect(prompts).toEqual([START]);
});

test('leaving an interview that was deleted elsewhere lets the user go', async ({ page, request, mobile }) => {
  const prompts = answerPrompts(page);
  const token = await openInterviewPage(page, request, mobile);
  await startTextInterview(page);
  await expect(page.locator('.interview-message')).toHaveCount(1);
  const [running] = await api<InterviewListItem[]>(request, token, 'GET', 'interviews/');
  await api(request, token, 'DELETE', `interviews/${running.id}/`);

  await nav(page, '岗位管理').click();
  await expect(nav(page, '岗位管理')).toHaveAttribute('aria-current', 'page');
  await expect(page.getByText(/结束面试失败/)).toHaveCount(0);
  await nav(page, '首页').click();
  await expect(nav(page, '首页')).toHaveAttribute('aria-current', 'page');
  expect(prompts).toEqual([START, LEAVE]);
});
