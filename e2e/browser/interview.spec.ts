import { api, expect, test } from './fixtures';
import { answerPrompts, dialogTitled, openInterviewPage, startTextInterview } from './interviewFlow';

const LEAVE = '模拟面试正在进行中。切换页面将结束本次面试并生成复盘，是否继续？';

test('a text interview from start to its review', async ({ page, request, mobile }) => {
  const prompts = answerPrompts(page);
  await openInterviewPage(page, request, mobile);
  await expect(page.getByRole('button', { name: '检测麦克风与扬声器' })).toBeEnabled();
  await expect(page.getByRole('button', { name: '开始模拟面试' })).toBeDisabled();
  await page.screenshot({ path: 'test-results/screens/interview-setup-voice.png' });
  await page.getByRole('radio', { name: /对话面试/ }).click();
  await expect(page.getByText('建议佩戴耳机，在安静环境中完成面试')).toBeVisible();
  await page.screenshot({ path: 'test-results/screens/interview-setup.png' });

  await startTextInterview(page);
  expect(prompts).toEqual(['对话面试已准备好，确定正式开始吗？']);
  const room = page.locator('.interview-room');
  await expect(room.locator('.interview-message')).toHaveCount(1);
  await expect(room.getByText('AI 面试官').first()).toBeVisible();

  const field = page.getByPlaceholder('输入你的回答，Enter 发送，Shift + Enter 换行');
  const send = page.getByRole('button', { name: '发送回答' });
  await field.fill('   ');
  await expect(send).toBeDisabled();
  await field.press('Enter');
  await expect(room.locator('.interview-message-user')).toHaveCount(0);

  await field.fill('我在上一家公司负责前端性能优化，');
  await field.press('Shift+Enter');
  await field.pressSequentially('把首屏时间从 3 秒降到 1.2 秒。');
  await expect(field).toHaveValue('我在上一家公司负责前端性能优化，\n把首屏时间从 3 秒降到 1.2 秒。');
  await field.press('Enter');
  await expect(field).toHaveValue('');
  await expect(room.locator('.interview-message-user')).toHaveCount(1);
  await expect(room.locator('.interview-message')).toHaveCount(3);
  await expect(send).toBeDisabled();
  await expect(room.locator('.interview-clock')).toHaveText(/^00:0[1-9]|^00:[1-5]\d$/);
  await page.screenshot({ path: 'test-results/screens/interview-room.png' });

  await page.getByRole('button', { name: '结束面试' }).click();
  const endDialog = dialogTitled(page, '结束本次模拟面试？');
  await expect(endDialog).toBeVisible();
  await endDialog.getByRole('button', { name: '继续面试' }).click();
  await expect(endDialog).toBeHidden();
  await page.getByRole('button', { name: '结束面试' }).click();
  await endDialog.getByRole('button', { name: '结束并生成复盘' }).click();

  await expect(page.getByRole('heading', { name: '最近面试' })).toBeVisible();
  await expect(page.getByRole('navigation', { name: '主导航' }).getByRole('button', { name: '面试记录' })).toHaveAttribute('aria-current', 'page');
  expect(prompts).toEqual(['对话面试已准备好，确定正式开始吗？']);

  const entry = page.locator('.records-entry').first();
  await expect(entry).toContainText('前端工程师');
  await expect(entry).toContainText('已复盘');
  await page.screenshot({ path: 'test-results/screens/interview-records.png' });
  await entry.click();
  const review = dialogTitled(page, '面试复盘');
  await expect(review).toBeVisible();
  await expect(review.getByText('3 条对话 · 1 次回答')).toBeVisible();
  await expect(review.getByText('总体评价')).toBeVisible();
  await review.getByText('查看面试文字内容').click();
  await expect(review.getByText('把首屏时间从 3 秒降到 1.2 秒。')).toBeVisible();
  await page.screenshot({ path: 'test-results/screens/interview-review.png' });

  await review.getByRole('button', { name: '删除' }).click();
  await expect(review).toBeHidden();
  await expect(page.getByText('还没有面试记录')).toBeVisible();
  expect(prompts.at(-1)).toBe('确定删除该记录吗？');
});

test('a page switch during an interview asks, and OK ends it first', async ({ page, request, mobile }) => {
  const answers: Record<string, boolean> = { [LEAVE]: false };
  const prompts = answerPrompts(page, answers);
  const token = await openInterviewPage(page, request, mobile);
  await startTextInterview(page);
  await expect(page.locator('.interview-message')).toHaveCount(1);

  const jobsEntry = page.getByRole('navigation', { name: '主导航' }).getByRole('button', { name: '岗位管理' });
  await jobsEntry.click();
  await expect.poll(() => prompts.at(-1)).toBe(LEAVE);
  await expect(page.getByRole('heading', { name: '对话模拟面试进行中' })).toBeVisible();
  const [running] = await api<Array<{ status?: string }>>(request, token, 'GET', 'interviews/');
  expect(running.status).not.toBe('completed');

  answers[LEAVE] = true;
  await jobsEntry.click();
  await expect(jobsEntry).toHaveAttribute('aria-current', 'page');
  const [ended] = await api<Array<{ status?: string }>>(request, token, 'GET', 'interviews/');
  expect(ended.status).toBe('completed');
  expect(prompts.filter((text) => text === LEAVE)).toHaveLength(2);
});

test('full screen hides the frame and ending the interview leaves it', async ({ page, request, mobile }) => {
  answerPrompts(page);
  await openInterviewPage(page, request, mobile);
  await startTextInterview(page);
  await page.getByRole('button', { name: '全屏' }).click();
  await expect(page.locator('html')).toHaveClass(/interview-fullscreen/);
  await expect(page.getByRole('navigation', { name: '主导航' })).toBeHidden();
  await expect(page.getByRole('button', { name: '退出全屏' })).toBeVisible();
  await page.screenshot({ path: 'test-results/screens/interview-fullscreen.png' });

  await page.getByRole('button', { name: '结束面试' }).click();
  await dialogTitled(page, '结束本次模拟面试？').getByRole('button', { name: '删除此次面试' }).click();
  await expect(page.getByRole('heading', { name: 'AI 模拟面试' })).toBeVisible();
  await expect(page.locator('html')).not.toHaveClass(/interview-fullscreen/);
  await expect(page.getByRole('navigation', { name: '主导航' })).toBeVisible();
  expect(await page.evaluate(() => document.fullscreenElement === null)).toBe(true);
});

test('a long conversation follows the newest turn, unless the user scrolled up to read', async ({ page, request, mobile }) => {
  answerPrompts(page);
  await openInterviewPage(page, request, mobile);
  await startTextInterview(page);
  const list = page.locator('.interview-conversation');
  const rows = list.locator('.interview-message:not(.interview-message-waiting)');
  const field = page.getByPlaceholder('输入你的回答，Enter 发送，Shift + Enter 换行');
  const newest = rows.last();
  let count = 1;
  await expect(rows).toHaveCount(count);
  const answer = async (turn: number) => {
    await expect(page.getByRole('button', { name: '发送回答' })).toBeVisible();
    await field.fill(`第 ${turn} 次回答：负责前端性能优化，\n拆分首屏资源，\n引入缓存与预加载，\n把首屏时间降到 1.2 秒。`);
    await field.press('Enter');
    count += 2;
    await expect(rows).toHaveCount(count);
  };

  for (let turn = 1; turn <= 5; turn += 1) {
    await answer(turn);
    await expect(newest).toBeInViewport();
  }
  expect(await list.evaluate((element) => element.scrollHeight > element.clientHeight)).toBe(true);

  await list.evaluate((element) => {
    element.scrollTop = 0;
  });
  await expect(rows.first()).toBeInViewport();
  await answer(6);
  await expect(rows.first()).toBeInViewport();
  await expect(newest).not.toBeInViewport();
  expect(await list.evaluate((element) => element.scrollTop)).toBe(0);

  await list.evaluate((element) => {
    element.scrollTop = element.scrollHeight;
  });
  await answer(7);
  await expect(newest).toBeInViewport();
  await page.screenshot({ path: 'test-results/screens/interview-long-conversation.png' });
});
