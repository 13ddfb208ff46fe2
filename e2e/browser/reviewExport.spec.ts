import { readFileSync } from 'node:fs';
import { answerKey } from '../../interface/interview/delivery/measure';
import { answerInterview, api, apiSignIn, expect, signIn, test } from './fixtures';

const TITLE = '高级前端工程师';
// Answers the interviewer's opening (a self-introduction) well enough to earn a highlight.
const ANSWER = '我叫王小明，做了五年前端开发。在知行科技我主导了支付页面重构，拆分首屏依赖并改为按需加载，首屏时间降低四成。';

const pad2 = (n: number) => String(n).padStart(2, '0');
const day = (stamp: string) => {
  const d = new Date(stamp);
  return `${d.getFullYear()}-${pad2(d.getMonth() + 1)}-${pad2(d.getDate())}`;
};

test('a review downloads as Markdown and prints its print layout alone', async ({ page, request, mobile }) => {
  const token = await apiSignIn(request, mobile);
  const job = await api<{ id: number }>(request, token, 'POST', 'jobs/', { title: TITLE, company: '知行科技', jd_text: '负责前端架构与性能优化，熟悉 React。' });
  const created = await api<{ id: number }>(request, token, 'POST', 'interviews/', { job: job.id, interview_type: 'text' });
  const transcript = await answerInterview(request, token, created.id, [ANSWER]);
  await api(request, token, 'POST', `interviews/${created.id}/finish/`, { duration_seconds: 125 });
  const speaker = (role: string) => (role === 'user' ? '我' : '面试官');
  const [interview] = await api<Array<{ score: number; create_datetime: string; review: { highlights: string[] } }>>(request, token, 'GET', 'interviews/');
  const name = `面试复盘-${TITLE}-${day(interview.create_datetime)}`;

  await signIn(page, mobile);
  // The answer as if it had been spoken on this machine: its delivery figures go into both exports.
  const take = { key: answerKey(ANSWER), speakingMs: 6000, pausesMs: [1200], units: 20, fillers: 1, fillerWords: { 然后: 1 }, quiet: false };
  await page.evaluate(
    ([id, value]) => {
      const user = JSON.parse(localStorage.getItem('qurel.desktop.user') ?? '{}') as { id?: number; mobile?: string };
      const service = encodeURIComponent(`${location.origin}/api/app/`);
      localStorage.setItem(`qurel.delivery.${service}:${encodeURIComponent(String(user.id ?? user.mobile))}:${encodeURIComponent(id)}`, value);
    },
    [String(created.id), JSON.stringify([take])],
  );
  await page.getByRole('navigation', { name: '主导航' }).getByRole('button', { name: '面试记录' }).click();
  await page.locator('.records-entry').first().click();
  const dialog = page.getByRole('dialog');
  await expect(dialog.getByRole('button', { name: '导出 PDF' })).toBeVisible();
  await page.screenshot({ path: 'test-results/screens/review-export-buttons.png' });

  const [download] = await Promise.all([page.waitForEvent('download'), dialog.getByRole('button', { name: '导出 Markdown' }).click()]);
  expect(download.suggestedFilename()).toBe(`${name}.md`);
  await expect(dialog.getByRole('status')).toHaveText(`已下载 ${name}.md`);
  const markdown = readFileSync(await download.path(), 'utf8');
  expect(markdown.startsWith(`# 面试复盘：${TITLE}\n`)).toBe(true);
  expect(markdown).toContain(`| ${interview.score} 分 | 2分5秒 | ${transcript.length} | 1 |`);
  expect(markdown).toContain(`- ${interview.review.highlights[0]}`);
  expect(markdown).toMatch(/\n## 表达分析\n\n- 平均语速：\d+ 字\/分（\S+）\n- 停顿：1 次，最长 1\.2 秒\n- 口头禅：1 次，每百字 5\n/);
  expect(markdown.endsWith(`${transcript.map((turn) => `> **${speaker(turn.role)}**：${turn.content}`).join('\n\n')}\n`)).toBe(true);

  // The print dialog itself cannot be answered here: note that it was asked for, and under which name.
  await page.evaluate(() => {
    const seen: string[] = [];
    (window as unknown as { printed: string[] }).printed = seen;
    window.print = () => void seen.push(document.title);
  });
  const title = await page.title();
  await dialog.getByRole('button', { name: '导出 PDF' }).click();
  expect(await page.evaluate(() => (window as unknown as { printed: string[] }).printed)).toEqual([name]);
  expect(await page.title()).toBe(title);

  await expect(page.locator('.review-print')).toBeHidden();
  await page.emulateMedia({ media: 'print' });
  const layout = page.locator('.review-print');
  await expect(layout).toBeVisible();
  await expect(page.locator('#root')).toBeHidden();
  await expect(dialog).toBeHidden();
  await expect(layout.locator('h1')).toHaveText(TITLE);
  await expect(layout.locator('.review-print-score')).toHaveText(`${interview.score}分`);
  await expect(layout.getByText('表达分析')).toBeVisible();
  await expect(layout.locator('.review-print-turn')).toHaveText(transcript.map((turn) => `${speaker(turn.role)}${turn.content}`));
  await page.screenshot({ path: 'test-results/screens/review-print.png', fullPage: true });
  await page.emulateMedia({ media: 'screen' });
  await expect(dialog).toBeVisible();
});
