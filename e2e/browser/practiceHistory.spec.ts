import { api, apiSignIn, expect, signIn, test } from './fixtures';

const ANSWERS = [
  '我会先复现问题，再一步一步定位原因并修复它。',
  '我会先复现问题，用性能面板和日志定位原因，然后修复并补上监控，结果是首屏时间降低了百分之四十。',
  '背景：支付页首屏慢。行动：我用性能面板定位到大图和同步脚本，拆分代码并懒加载图片，再补上监控告警。结果：首屏时间降低百分之四十，转化率提升百分之五。',
];

test('a question practised three times shows each try, newest first, with its change, and one beside the current answer', async ({ page, request, mobile }) => {
  const token = await apiSignIn(request, mobile);
  const job = await api<{ id: number }>(request, token, 'POST', 'jobs/', { title: '前端工程师', company: '知行科技', jd_text: '负责前端性能优化，熟悉 React 与 TypeScript。' });
  await api(request, token, 'POST', 'questions/', { job: job.id, category: 'predicted', importance: 1, content: '如何排查页面性能问题？', answer_guide: '' });
  await signIn(page, mobile);
  await page.getByRole('navigation', { name: '主导航' }).getByRole('button', { name: 'AI 面试题' }).click();
  await page.locator('.question-row').first().click();
  const dialog = page.getByRole('dialog');
  const answer = dialog.getByRole('textbox', { name: '我的回答' });
  const scores: number[] = [];
  for (const text of ANSWERS) {
    await answer.fill(text);
    await dialog.getByRole('button', { name: /^(分析我的回答|再次分析)$/ }).click();
    await expect(dialog.locator('.practice-history-entry')).toHaveCount(scores.length + 1);
    const title = await dialog.getByRole('heading', { name: /^回答分析 · \d+ 分$/ }).textContent();
    scores.unshift(Number(/(\d+) 分/.exec(title ?? '')?.[1]));
  }
  const change = (now: number, before: number) => (now > before ? ` ↑${now - before}` : now < before ? ` ↓${before - now}` : ' 持平');
  const entries = dialog.locator('.practice-history-entry strong');
  await expect(entries).toHaveText([
    `${scores[0]} 分${change(scores[0], scores[1])}`,
    `${scores[1]} 分${change(scores[1], scores[2])}`,
    `${scores[2]} 分`,
  ]);

  // Closing and opening again keeps the history; the oldest try sits beside the current answer.
  await dialog.getByRole('button', { name: '关闭' }).click();
  await page.locator('.question-row').first().click();
  await expect(entries).toHaveCount(3);
  await dialog.locator('.practice-history-entry').last().click();
  const oldest = dialog.locator('.practice-compare section').last();
  await expect(oldest).toContainText(ANSWERS[0]);
  await expect(oldest.getByRole('heading')).toHaveText(new RegExp(`的回答 · ${scores[2]} 分$`));
  await expect(dialog.locator('.practice-compare section').first()).toContainText('当前回答');
  await dialog.locator('.practice-compare').scrollIntoViewIfNeeded();
  await page.screenshot({ path: 'test-results/screens/practice-history.png' });
});

test('a full storage still shows the analysis that was paid for, with a quiet note that it was not kept', async ({ page, request, mobile }) => {
  const token = await apiSignIn(request, mobile);
  const job = await api<{ id: number }>(request, token, 'POST', 'jobs/', { title: '前端工程师', company: '知行科技', jd_text: '负责前端性能优化。' });
  await api(request, token, 'POST', 'questions/', { job: job.id, category: 'predicted', importance: 1, content: '如何排查页面性能问题？', answer_guide: '' });
  await signIn(page, mobile);
  await page.getByRole('navigation', { name: '主导航' }).getByRole('button', { name: 'AI 面试题' }).click();
  await page.locator('.question-row').first().click();
  const dialog = page.getByRole('dialog');
  await dialog.getByRole('textbox', { name: '我的回答' }).fill(ANSWERS[1]);

  const prompts: string[] = [];
  page.on('dialog', (prompt) => {
    prompts.push(prompt.message());
    void prompt.dismiss();
  });
  // Whatever else the page keeps, the storage takes nothing more.
  const refused = await page.evaluate(() => {
    const block = 'x'.repeat(256 * 1024);
    let size = block.length;
    for (let i = 0; size > 0; i += 1) {
      try {
        localStorage.setItem(`filler.${i}`, block.slice(0, size));
      } catch {
        size = Math.floor(size / 2);
      }
    }
    try {
      localStorage.setItem('filler.probe', 'x'.repeat(64));
      return false;
    } catch (error) {
      return (error as DOMException).name === 'QuotaExceededError';
    }
  });
  expect(refused).toBe(true);

  await dialog.getByRole('button', { name: '分析我的回答' }).click();
  await expect(dialog.getByRole('heading', { name: /^回答分析 · \d+ 分$/ })).toBeVisible();
  await expect(dialog.getByText('本机存储空间已满，本次分析未记入历次练习')).toBeVisible();
  await expect(dialog.locator('.practice-history-entry')).toHaveCount(0);
  expect(prompts).toEqual([]);
});
