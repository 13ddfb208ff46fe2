import { expect, test } from './fixtures';
import { answerPrompts, finishInterview, openInterviewPage, openNewestReview, startTextInterview } from './interviewFlow';

const ANSWERS = [
  '我叫李明，有三年前端经验。在知行科技负责交易后台的前端，主导了从 Vue 2 到 React 18 的迁移，带两名同事按模块分批上线，首屏时间从 3.2 秒降到 1.4 秒，线上报错减少六成。',
  '不知道。',
  '我觉得性能优化主要靠经验，平时多注意一下就行。',
];

test('a text interview with the built-in engine is marked as an estimate and judged answer by answer', async ({ page, request, mobile }) => {
  answerPrompts(page);
  await openInterviewPage(page, request, mobile);
  await startTextInterview(page);
  const room = page.locator('.interview-room');
  const field = page.getByPlaceholder('输入你的回答，Enter 发送，Shift + Enter 换行');
  await expect(room.locator('.interview-message')).toHaveCount(1);
  for (const [index, answer] of ANSWERS.entries()) {
    await field.fill(answer);
    await field.press('Enter');
    await expect(room.locator('.interview-message')).toHaveCount(3 + index * 2);
  }
  await finishInterview(page);

  const review = await openNewestReview(page);
  const mark = review.getByRole('button', { name: '离线估算' });
  await expect(mark).toBeVisible();
  const tip = review.getByRole('tooltip');
  await expect(tip).toBeHidden();
  await mark.hover();
  await expect(tip).toHaveText('未接入 AI 模型，结果由内置规则估算');
  await expect(tip).toBeVisible();
  await page.screenshot({ path: 'test-results/screens/review-estimate-mark.png' });
  await page.mouse.move(0, 0);
  await expect(tip).toBeHidden();
  await mark.click();
  await expect(tip).toBeVisible();

  const answers = review.getByRole('region', { name: '逐题点评' });
  // A follow-up and its answer belong to the question they follow.
  await expect(answers.getByRole('listitem').first()).toContainText('第 1 题');
  expect(await answers.getByRole('listitem').count()).toBeGreaterThanOrEqual(2);
  await answers.scrollIntoViewIfNeeded();
  await page.screenshot({ path: 'test-results/screens/review-answer-by-answer.png' });
});
