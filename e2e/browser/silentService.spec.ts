// Every view comes back when the service accepts a request and never answers it: the call runs out
// (about 20 s for reads and plain writes, about 150 s for the model's calls), the view says
// "服务响应超时，请稍后重试" and is usable again. The page's clock is Playwright's, so the minutes pass
// at once; the requests are held by a route that never answers (the desktop test meets a real silent
// service, which the page's content policy keeps a browser page from reaching).
import type { Page, Request } from '@playwright/test';
import { api, apiSignIn, expect, signIn, SMS_CODE, test } from './fixtures';
import { answerPrompts, dialogTitled, openInterviewPage, startTextInterview } from './interviewFlow';
import { addJob, filePanel, openResumePage, storedProfile, uploadPdf } from './resumePage';

const TIMED_OUT = '服务响应超时，请稍后重试';
const PLAIN_MS = 20_000;
const LONG_MS = 150_000;

/**
 * Moves the page's clock `ms` ahead, firing what fell due, and holds it there, so that what the jump
 * brought (a banner that clears itself after 3 s) stays on screen until the clock is resumed.
 */
async function jump(page: Page, ms: number): Promise<void> {
  const now = await page.evaluate(() => Date.now());
  await page.clock.pauseAt(now + ms);
}

const sent = (method: string, pattern: RegExp) => (request: Request) => request.method() === method && pattern.test(new URL(request.url()).pathname);

/** Every matching request of the page is held unanswered; `first` settles when one has been held. */
async function neverAnswer(page: Page, matches: (request: Request) => boolean) {
  let held: () => void = () => undefined;
  const first = new Promise<void>((resolve) => (held = resolve));
  await page.route('**/api/app/**', async (route) => {
    if (!matches(route.request())) return route.fallback();
    held();
  });
  return { first };
}

test('a sign-in the service never answers ends with the timeout text, and can be tried again', async ({ page, mobile }) => {
  await page.clock.install();
  await page.goto('/');
  const login = await neverAnswer(page, sent('POST', /\/api\/app\/phone_login\/$/));
  await page.getByPlaceholder('请输入手机号').fill(mobile);
  await page.getByPlaceholder('6 位验证码').fill(SMS_CODE);
  await page.getByLabel('我已阅读并同意用户协议和隐私政策').check();
  await page.getByRole('button', { name: '手机号登录' }).click();
  await login.first;
  const signing = page.getByRole('button', { name: '正在登录…' });
  await expect(signing).toBeDisabled();

  await jump(page, PLAIN_MS - 1_000);
  await expect(signing).toBeVisible();
  await jump(page, 1_000);
  await expect(page.getByRole('alert')).toHaveText(TIMED_OUT);
  await expect(page.getByRole('button', { name: '手机号登录' })).toBeEnabled();
  await expect(page.getByPlaceholder('6 位验证码')).toHaveValue(SMS_CODE);
});

test('the first load of the lists runs out: the banner says so, the page shows, and 重新加载 brings the lists', async ({ page, request, mobile }) => {
  const token = await apiSignIn(request, mobile);
  await addJob(request, token);
  await page.clock.install();
  const lists = await neverAnswer(page, sent('GET', /\/api\/app\/jobs\/$/));
  await signIn(page, mobile);
  await lists.first;
  const loading = page.getByRole('status').filter({ hasText: '正在加载真实数据…' });
  await expect(loading).toBeVisible();

  await jump(page, PLAIN_MS);
  const banner = page.locator('.message-banner');
  await expect(banner).toContainText(TIMED_OUT);
  await expect(loading).toBeHidden();
  await page.unrouteAll({ behavior: 'ignoreErrors' });
  // Clicked while the clock still holds: once it runs, the banner clears itself after 3 s of page time,
  // which a loaded machine can spend before the click lands.
  await banner.getByRole('button', { name: '重新加载' }).click();
  await page.clock.resume();
  await page.getByRole('navigation', { name: '主导航' }).getByRole('button', { name: '岗位管理' }).click();
  await expect(page.getByText('前端开发工程师').first()).toBeVisible();
});

test.describe('the interview room', () => {
  const field = (page: Page) => page.getByPlaceholder('输入你的回答，Enter 发送，Shift + Enter 换行');
  const replying = (page: Page) => page.locator('.interview-room').getByText('正在生成回复…');
  const ANSWER = '我负责过一个大型后台的前端重构，把构建时间缩短了一半。';
  const replyRequest = sent('POST', /\/interviews\/\d+\/reply\/$/);

  /** A running text interview whose answer was sent and whose reply never comes; answers the token. */
  async function awaitingReply(page: Page, request: Parameters<typeof openInterviewPage>[1], mobile: string): Promise<string> {
    answerPrompts(page);
    await page.clock.install();
    const token = await openInterviewPage(page, request, mobile);
    await startTextInterview(page);
    await expect(page.locator('.interview-room .interview-message')).toHaveCount(1);
    const reply = await neverAnswer(page, replyRequest);
    await field(page).fill(ANSWER);
    await page.getByRole('button', { name: '发送回答' }).click();
    await reply.first;
    await expect(replying(page)).toBeVisible();
    return token;
  }

  async function storedInterview(request: Parameters<typeof api>[0], token: string) {
    const [record] = await api<Array<{ status: string; transcript: Array<{ role: string; content: string }> }>>(request, token, 'GET', 'interviews/');
    return record;
  }

  test('a reply that never comes runs out after the long limit, and the room takes the answer again', async ({ page, request, mobile }) => {
    await awaitingReply(page, request, mobile);
    await jump(page, LONG_MS - 1_000);
    await expect(replying(page)).toBeVisible();
    await jump(page, 1_000);
    await expect(page.locator('.message-banner')).toContainText(TIMED_OUT);
    await expect(replying(page)).toBeHidden();
    await page.unrouteAll({ behavior: 'ignoreErrors' });
    await page.clock.resume();
    await field(page).fill('重构时我先补齐了关键页面的测试。');
    await page.getByRole('button', { name: '发送回答' }).click();
    await expect(page.locator('.interview-room .interview-message').last()).not.toHaveClass(/interview-message-user/);
  });

  test('结束并生成复盘 while the interviewer is replying drops the reply and ends with the answer kept', async ({ page, request, mobile }) => {
    const token = await awaitingReply(page, request, mobile);
    const dropped = page.waitForEvent('requestfailed', { predicate: replyRequest, timeout: 10_000 });
    await page.getByRole('button', { name: '结束面试' }).click();
    const finish = dialogTitled(page, '结束本次模拟面试？').getByRole('button', { name: '结束并生成复盘' });
    await expect(finish).toBeEnabled();
    await expect(dialogTitled(page, '结束本次模拟面试？').getByRole('button', { name: '删除此次面试' })).toBeEnabled();
    await finish.click();
    await dropped;
    await expect(page.getByRole('heading', { name: '面试记录', level: 1 })).toBeVisible();
    const record = await storedInterview(request, token);
    expect(record.status).toBe('completed');
    expect(record.transcript).toContainEqual({ role: 'user', content: ANSWER });
  });

  test('leaving the page while the interviewer is replying drops the reply, ends the interview and switches', async ({ page, request, mobile }) => {
    const token = await awaitingReply(page, request, mobile);
    const dropped = page.waitForEvent('requestfailed', { predicate: replyRequest, timeout: 10_000 });
    await page.getByRole('navigation', { name: '主导航' }).getByRole('button', { name: '岗位管理' }).click();
    await dropped;
    await expect(page.getByRole('heading', { name: '岗位管理', level: 1 })).toBeVisible();
    expect((await storedInterview(request, token)).status).toBe('completed');
  });

  test('signing out waits on a finish that never answers only until the long limit, then stays signed in', async ({ page, request, mobile }) => {
    answerPrompts(page);
    await page.clock.install();
    await openInterviewPage(page, request, mobile);
    await startTextInterview(page);
    const finish = await neverAnswer(page, sent('POST', /\/interviews\/\d+\/finish\/$/));
    await page.getByRole('button', { name: '退出登录' }).click();
    await finish.first;

    await jump(page, LONG_MS);
    await expect(page.locator('.message-banner')).toContainText(`结束面试失败：${TIMED_OUT}`);
    await expect(page.getByRole('heading', { name: '对话模拟面试进行中' })).toBeVisible();
    await page.unrouteAll({ behavior: 'ignoreErrors' });
    await page.clock.resume();
    await page.getByRole('button', { name: '退出登录' }).click();
    await expect(page.getByRole('button', { name: '手机号登录' })).toBeVisible();
  });
});

test('a resume save that never answers runs out, keeps the edit unsaved, and the next save stores it', async ({ page, request, mobile }) => {
  const token = await apiSignIn(request, mobile);
  await addJob(request, token);
  await page.clock.install();
  await signIn(page, mobile);
  await openResumePage(page);
  const name = page.getByPlaceholder('请输入姓名');
  const status = page.getByTestId('resume-save-status');
  const save = await neverAnswer(page, sent('POST', /\/update-profile\/$|\/create-online\/$/));
  await name.pressSequentially('林远');
  await save.first;
  await expect(status).toHaveText('正在保存…');

  await jump(page, PLAIN_MS);
  await expect(status).toHaveText('保存失败');
  await expect(page.locator('.message-banner')).toContainText(TIMED_OUT);
  await expect(name).toHaveValue('林远');
  await page.unrouteAll({ behavior: 'ignoreErrors' });
  await page.clock.resume();
  await name.pressSequentially('舟');
  await expect(status).toHaveText(/^已自动保存 \d{2}:\d{2}$/);
  expect((await storedProfile(request, token))?.name).toBe('林远舟');
});

test('a resume file that never arrives runs out in the preview with the timeout text', async ({ page, request, mobile }) => {
  const token = await apiSignIn(request, mobile);
  await addJob(request, token);
  await uploadPdf(request, token, ['林远舟 前端开发工程师']);
  await page.clock.install();
  await signIn(page, mobile);
  await openResumePage(page);
  let held: () => void = () => undefined;
  const fileHeld = new Promise<void>((resolve) => (held = resolve));
  await page.route('**/files/**', () => held());
  await filePanel(page).getByRole('button', { name: '预览' }).click();
  await fileHeld;
  const preview = page.getByRole('dialog');
  await expect(preview.getByRole('status')).toBeVisible();

  await jump(page, LONG_MS - 1_000);
  await expect(preview.getByText(TIMED_OUT)).toHaveCount(0);
  await jump(page, 1_000);
  await expect(preview.getByText(`无法加载简历文件：${TIMED_OUT}`)).toBeVisible();
  await page.screenshot({ path: 'test-results/screens/resume-preview-timed-out.png' });
  await preview.getByRole('button', { name: '关闭' }).click();
  await expect(preview).toBeHidden();
});
