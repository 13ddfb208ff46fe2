import { QUESTIONS } from '../../testing/eval/answers';
import { api, apiSignIn, expect, signIn, test } from './fixtures';
import { answerPrompts, finishInterview, openInterviewPage, startTextInterview } from './interviewFlow';

const DAY = 24 * 3600 * 1000;
const INTRO = QUESTIONS[0];
// The analysis takes answers from 20 characters on; this one says nothing.
const NON_ANSWER = '不知道，这个问题我没有准备过，一时也说不上来。';

test('a practice scored below 60 is due the next day on the dashboard, opens from there, and leaves the plan after two good answers', async ({
  page,
  request,
  mobile,
}) => {
  const token = await apiSignIn(request, mobile);
  const job = await api<{ id: number }>(request, token, 'POST', 'jobs/', { title: 'Java 后端工程师', company: '知行科技', jd_text: '负责交易系统后端开发，熟悉 Java 与 MySQL。' });
  await api(request, token, 'POST', 'questions/', { job: job.id, category: 'predicted', importance: 1, content: INTRO.content, answer_guide: '' });
  await page.clock.install();
  await signIn(page, mobile);
  const review = page.getByRole('region', { name: '今日复习' });
  await expect(review).toContainText('复习计划还是空的');

  const nav = page.getByRole('navigation', { name: '主导航' });
  await nav.getByRole('button', { name: 'AI 面试题' }).click();
  await page.locator('.question-row').first().click();
  const dialog = page.getByRole('dialog');
  const analyse = async (answer: string) => {
    await dialog.getByRole('textbox', { name: '我的回答' }).fill(answer);
    await dialog.getByRole('button', { name: /^(分析我的回答|再次分析)$/ }).click();
    await expect(dialog.getByRole('button', { name: '再次分析' })).toBeEnabled();
    return Number(/(\d+) 分/.exec((await dialog.getByRole('heading', { name: /^回答分析 · \d+ 分$/ }).textContent()) ?? '')?.[1]);
  };
  const plan = dialog.locator('.practice-plan');
  expect(await analyse(NON_ANSWER)).toBeLessThan(60);
  await expect(plan).toContainText('第 1 / 5 轮 · 间隔 1 天');
  await expect(plan).toContainText(/明天 \d\d:\d\d/);
  await expect(plan).toContainText('薄弱原因：');
  await dialog.getByRole('button', { name: '关闭' }).click();

  await nav.getByRole('button', { name: '首页' }).click();
  await expect(review).toContainText('今天的复习都完成了');
  await expect(review).toContainText(/下一道 明天 \d\d:\d\d 到期 · 计划中共 1 道/);
  await expect(review.getByRole('button', { name: '开始复习' })).toHaveCount(0);

  // A day on by the page's clock, the page drawn again from the same lists.
  await page.clock.setSystemTime((await page.evaluate(() => Date.now())) + DAY + 60_000);
  await nav.getByRole('button', { name: '岗位管理' }).click();
  await nav.getByRole('button', { name: '首页' }).click();
  await expect(review.locator('.dashboard-review-count strong')).toHaveText('1');
  await expect(review).toContainText(INTRO.content);
  await review.scrollIntoViewIfNeeded();
  await page.screenshot({ path: 'test-results/screens/review-plan-dashboard.png' });
  await review.getByRole('button', { name: '开始复习' }).click();

  await expect(dialog.getByRole('heading', { name: INTRO.content })).toBeVisible();
  await expect(plan).toContainText('已到期');
  await expect(page.locator('.question-row .question-tag-due')).toHaveText(['待复习']);
  expect(await analyse(INTRO.answers.strong)).toBeGreaterThanOrEqual(60);
  await expect(plan).toContainText('第 2 / 5 轮 · 间隔 3 天');
  await expect(plan).toContainText('1 次，再答好 1 次移出计划');
  await expect(plan).toContainText('最近 2 次');
  await plan.scrollIntoViewIfNeeded();
  await page.screenshot({ path: 'test-results/screens/review-plan-practice.png' });
  expect(await analyse(INTRO.answers.strong)).toBeGreaterThanOrEqual(60);
  await expect(plan).toHaveCount(0);
  await dialog.getByRole('button', { name: '关闭' }).click();
  await page.getByRole('combobox', { name: '题目筛选' }).selectOption('review');
  await expect(page.getByText('没有符合条件的题目')).toBeVisible();
  await nav.getByRole('button', { name: '首页' }).click();
  await expect(review).toContainText('复习计划还是空的');
});

test("an interview's weak answer lands in the job's bank marked as asked in an interview, planned for the next day", async ({ page, request, mobile }) => {
  const prompts = answerPrompts(page);
  await openInterviewPage(page, request, mobile);
  await startTextInterview(page);
  const room = page.locator('.interview-room');
  await expect(room.locator('.interview-message')).toHaveCount(1);
  const field = page.getByPlaceholder('输入你的回答，Enter 发送，Shift + Enter 换行');
  await field.fill('不知道。');
  await field.press('Enter');
  await expect(room.locator('.interview-message')).toHaveCount(3);
  await finishInterview(page);
  await expect(page.locator('.records-entry')).toHaveCount(1);

  const nav = page.getByRole('navigation', { name: '主导航' });
  const review = page.getByRole('region', { name: '今日复习' });
  await nav.getByRole('button', { name: '首页' }).click();
  await expect(review).toContainText(/下一道 明天 \d\d:\d\d 到期 · 计划中共 1 道/);

  await nav.getByRole('button', { name: 'AI 面试题' }).click();
  const row = page.locator('.question-row').filter({ hasText: '来自模拟面试' });
  await expect(row).toHaveCount(1);
  await row.click();
  const dialog = page.getByRole('dialog');
  await expect(dialog.locator('.practice-head')).toContainText('来自模拟面试');
  const plan = dialog.locator('.practice-plan');
  await expect(plan).toContainText(/明天 \d\d:\d\d/);
  await expect(plan).toContainText('最近 1 次');

  // Taken out by hand, the question stays in the bank and leaves the plan.
  await plan.getByRole('button', { name: '移出复习计划' }).click();
  await expect(plan).toHaveCount(0);
  expect(prompts).toContain('确定将这道题移出复习计划吗？');
  await dialog.getByRole('button', { name: '关闭' }).click();
  await expect(row).toHaveCount(1);
  await nav.getByRole('button', { name: '首页' }).click();
  await expect(review).toContainText('复习计划还是空的');
});
