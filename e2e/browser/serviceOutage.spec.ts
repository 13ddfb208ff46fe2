// The page when the local service goes away in the middle of the user's work and comes back on the
// same address and data: the service is stopped the moment the page's request leaves, so that very
// request finds nobody there (or, held, never hears back).
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import type { APIRequestContext, Page, Request } from '@playwright/test';
import { startService, type TestService } from '../../testing/service.ts';
import { api, apiSignIn, expect, signIn, signInHere, test as base } from './fixtures';
import { answerPrompts, dialogTitled, finishInterview, openInterviewPage, startTextInterview } from './interviewFlow';
import { addJob, openResumePage, storedProfile } from './resumePage';

interface Backend {
  base: string;
  stop(): Promise<void>;
  /** Starts the service again on its port and data directory; nothing when it runs. */
  start(): Promise<void>;
}

const test = base.extend<{ backend: Backend }, { service: Backend }>({
  service: [
    async ({}, use) => {
      const dataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'qurel-outage-'));
      const staticDir = fileURLToPath(new URL('../../interface/dist', import.meta.url));
      let running: TestService | null = await startService({ dataDir, staticDir });
      const port = Number(new URL(running.base).port);
      const service: Backend = {
        base: running.base,
        async stop() {
          await running?.app.close();
          running = null;
        },
        async start() {
          running ??= await startService({ dataDir, staticDir, port });
        },
      };
      await use(service);
      await service.stop();
      fs.rmSync(dataDir, { recursive: true, force: true });
    },
    { scope: 'worker' },
  ],
  // Every test begins with the service up, whatever the one before left.
  backend: async ({ service }, use) => {
    await service.start();
    await use(service);
  },
  baseURL: async ({ service }, use) => use(service.base),
});

/**
 * Stops the service when the first request of the page that `matches` is sent. The request then goes
 * on to the closed port, or with `hold` is never answered (a connection that died without a word);
 * `lost` settles once it has failed, or has been held.
 */
async function stopWhenSent(page: Page, backend: Backend, matches: (request: Request) => boolean, hold = false): Promise<{ lost: Promise<unknown> }> {
  let tripped = false;
  let held: () => void = () => {};
  const lost = hold ? new Promise<void>((resolve) => (held = resolve)) : page.waitForEvent('requestfailed', { predicate: matches, timeout: 30_000 });
  await page.route('**/api/app/**', async (route) => {
    if (tripped || !matches(route.request())) return route.fallback();
    tripped = true;
    await backend.stop();
    if (hold) held();
    else await route.continue();
  });
  return { lost };
}

const sent = (method: string, pattern: RegExp) => (request: Request) => request.method() === method && pattern.test(new URL(request.url()).pathname);

const unreachable = (backend: Backend) => `无法连接后端服务（${backend.base}/api/app/），请确认服务已启动`;

test('lists that fail to load show the banner, and 重新加载 brings them once the service is back', async ({ page, request, mobile, backend }) => {
  const token = await apiSignIn(request, mobile);
  await api(request, token, 'POST', 'jobs/', { title: '数据平台工程师', company: '远山数据', jd_text: '负责数据平台的建设。' });
  await page.clock.install();
  await signIn(page, mobile);
  await page.getByRole('navigation', { name: '主导航' }).getByRole('button', { name: '岗位管理' }).click();
  await expect(page.getByText('数据平台工程师').first()).toBeVisible();

  // The lists of a new sign-in, in the same page: its code is loaded already, so only the lists meet
  // the stopped service (in a browser the service also serves the page's code).
  await page.getByRole('button', { name: '退出登录' }).click();
  const outage = await stopWhenSent(page, backend, sent('GET', /\/api\/app\/jobs\/$/));
  await signInHere(page, mobile);
  await outage.lost;
  // The page's clock holds while the service restarts, so the banner (which clears itself after 3 s)
  // is still there to be read and clicked however long the restart takes.
  await page.clock.pauseAt((await page.evaluate(() => Date.now())) + 50);
  await backend.start();
  const banner = page.locator('.message-banner');
  await expect(banner).toContainText(unreachable(backend));
  await banner.getByRole('button', { name: '重新加载' }).click();
  await expect(banner).toBeHidden();
  await expect(page.getByText('数据平台工程师').first()).toBeVisible();
  await page.clock.resume();
});

test('a page whose code could not be loaded while the service was away loads on the next visit once it is back', async ({ page, mobile, backend }) => {
  await signIn(page, mobile);
  const nav = page.getByRole('navigation', { name: '主导航' });
  await nav.getByRole('button', { name: '岗位管理' }).click();
  await expect(page.getByRole('button', { name: '新建岗位' })).toBeVisible();

  await backend.stop();
  await nav.getByRole('button', { name: '面试记录' }).click();
  await expect(page.getByRole('heading', { name: '页面加载失败' })).toBeVisible();

  await backend.start();
  await nav.getByRole('button', { name: '岗位管理' }).click();
  await nav.getByRole('button', { name: '面试记录' }).click();
  await expect(page.getByText('最近面试')).toBeVisible();
  await expect(page.getByRole('heading', { name: '页面加载失败' })).toBeHidden();
});

test('an autosave that meets a stopped service keeps the text, and it is stored once the service is back', async ({ page, request, mobile, backend }) => {
  const token = await apiSignIn(request, mobile);
  await addJob(request, token);
  await signIn(page, mobile);
  await openResumePage(page);
  const name = page.getByPlaceholder('请输入姓名');
  const status = page.getByTestId('resume-save-status');
  await name.pressSequentially('林');
  await expect(status).toHaveText(/^已自动保存 \d{2}:\d{2}$/);

  const outage = await stopWhenSent(page, backend, sent('POST', /\/update-profile\/$/));
  await name.pressSequentially('远舟');
  await outage.lost;
  await expect(status).toHaveText('保存失败');
  await expect(page.locator('.message-banner')).toContainText(unreachable(backend));
  // Typing goes on while the service is away; every autosave of it fails too.
  await name.pressSequentially('舟');
  await expect(name).toHaveValue('林远舟舟');
  await expect(status).toHaveText('保存失败');
  await page.screenshot({ path: 'test-results/screens/autosave-service-away.png' });

  await backend.start();
  await page.getByRole('button', { name: '保存', exact: true }).click();
  await expect(status).toHaveText(/^手动保存成功 \d{2}:\d{2}$/);
  await expect(name).toHaveValue('林远舟舟');
  expect((await storedProfile(request, token))?.name).toBe('林远舟舟');
});

test.describe('a reply lost to a stopped service keeps the answer in the conversation', () => {
  const LOST = '我负责过一个大型后台的前端重构，把构建时间缩短了一半。';
  const field = (page: Page) => page.getByPlaceholder('输入你的回答，Enter 发送，Shift + Enter 换行');
  const userMessages = (page: Page) => page.locator('.interview-room .interview-message-user');

  /** A running text interview whose first answer was sent as the service stopped; answers the token. */
  async function loseAReply(page: Page, request: APIRequestContext, mobile: string, backend: Backend): Promise<string> {
    answerPrompts(page);
    const token = await openInterviewPage(page, request, mobile);
    await startTextInterview(page);
    await expect(page.locator('.interview-room .interview-message')).toHaveCount(1);
    await field(page).fill(LOST);
    const outage = await stopWhenSent(page, backend, sent('POST', /\/interviews\/\d+\/reply\/$/));
    await page.getByRole('button', { name: '发送回答' }).click();
    await outage.lost;
    await expect(page.locator('.message-banner')).toContainText(unreachable(backend));
    await expect(userMessages(page).filter({ hasText: LOST })).toBeVisible();
    return token;
  }

  test('the user answers again once the service is back', async ({ page, request, mobile, backend }) => {
    await loseAReply(page, request, mobile, backend);
    await backend.start();
    await field(page).fill('重构时我先补齐了关键页面的测试，再逐个模块替换构建配置。');
    await expect(page.getByRole('button', { name: '发送回答' })).toBeEnabled();
    await field(page).press('Enter');
    await expect(userMessages(page).filter({ hasText: '逐个模块替换' })).toBeVisible();
    await expect(page.locator('.interview-room .interview-message').last()).not.toHaveClass(/interview-message-user/);
    await finishInterview(page);
    await expect(page.getByRole('heading', { name: '面试记录', level: 1 })).toBeVisible();
  });

  test('ending while the service is away fails and keeps the room; once back it ends with the lost answer', async ({ page, request, mobile, backend }) => {
    const token = await loseAReply(page, request, mobile, backend);
    const finishing = sent('POST', /\/interviews\/\d+\/finish\/$/);
    const refused = page.waitForEvent('requestfailed', { predicate: finishing, timeout: 30_000 });
    await finishInterview(page);
    await refused;
    const endDialog = dialogTitled(page, '结束本次模拟面试？');
    await expect(page.locator('.message-banner')).toContainText(unreachable(backend));
    await expect(endDialog.getByRole('button', { name: '结束并生成复盘' })).toBeEnabled();

    await backend.start();
    await endDialog.getByRole('button', { name: '结束并生成复盘' }).click();
    await expect(page.getByRole('heading', { name: '面试记录', level: 1 })).toBeVisible();
    const [record] = await api<Array<{ status: string; transcript: Array<{ role: string; content: string }> }>>(request, token, 'GET', 'interviews/');
    expect(record.status).toBe('completed');
    expect(record.transcript).toContainEqual({ role: 'user', content: LOST });
  });
});

for (const { poll, hold } of [
  { poll: 'a poll refused by the stopped service', hold: false },
  { poll: 'a poll that never answers', hold: true },
]) {
  test(`payment polling goes on after ${poll} and sees the payment once the service is back`, async ({ page, request, mobile, dev, backend }) => {
    const token = await apiSignIn(request, mobile);
    await signIn(page, mobile);
    await page.getByRole('navigation', { name: '主导航' }).getByRole('button', { name: '用量统计' }).click();
    await page.getByRole('region', { name: '权益中心' }).getByRole('button', { name: /50 分钟/ }).click();
    const payment = dialogTitled(page, '微信支付');
    await expect(payment.getByRole('img', { name: '微信支付二维码' })).toBeVisible();

    const polled = sent('GET', /\/api\/app\/payments\/\d+\/$/);
    await (await stopWhenSent(page, backend, polled, hold)).lost;
    // The next poll meets the stopped service.
    await page.waitForEvent('requestfailed', { predicate: polled, timeout: 30_000 });

    await backend.start();
    const [order] = await api<Array<{ id: number; status: string }>>(request, token, 'GET', 'payments/');
    expect(order.status).toBe('pending');
    await dev.payOrder(order.id);
    await expect(payment.getByText('支付成功')).toBeVisible();
    await expect(payment.getByText('权益已发放到当前账号')).toBeVisible();
  });
}
