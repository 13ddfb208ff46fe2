import type { Page } from '@playwright/test';
import { answerInterview, api, apiSignIn, expect, signIn, test } from './fixtures';
import { JD } from './interviewFlow';

async function openUsage(page: Page): Promise<void> {
  await page.getByRole('navigation', { name: '主导航' }).getByRole('button', { name: '用量统计' }).click();
  await expect(page.getByRole('heading', { name: '用量统计', level: 2 })).toBeVisible();
}

const tiles = (page: Page) => page.locator('.usage-tiles .stat-tile');

test('shows the quota, the recorded usage per feature and never a negative remainder', async ({ page, request, mobile, dev }) => {
  const token = await apiSignIn(request, mobile);
  await api(request, token, 'POST', 'resumes/analyze-text/', { text: '王芳，三年产品经理经验，负责过 B 端 SaaS 产品从 0 到 1。' });
  await api(request, token, 'POST', 'jobs/recognize-jd/', { text: JD });
  await signIn(page, mobile);
  await openUsage(page);
  await expect(page.getByText('查看权益、订单和近期实际用量')).toBeVisible();
  await expect(page.getByRole('button', { name: /订单记录/ })).toBeVisible();
  await expect(page.getByRole('heading', { name: '功能 Token 用量分布' })).toBeVisible();
  const rows = page.locator('.usage-feature-row');
  await expect(rows.locator('.usage-feature-label')).toContainText(['AI分析简历']);
  await expect(rows.first().locator('.usage-feature-value')).toHaveText(/^[\d,]+$/);
  await expect(page.getByRole('img', { name: '近14天Token用量折线图' })).toBeVisible();
  const report = await api<{ total: number; items: unknown[] }>(request, token, 'GET', 'analyses/token-usage/');
  await expect(tiles(page).nth(4)).toHaveText(`Token 总用量${report.total.toLocaleString('en-US')}`);
  await expect(tiles(page).nth(7)).toHaveText(`调用来源${report.items.length}`);
  await page.screenshot({ path: 'test-results/screens/usage.png' });
  await page.setViewportSize({ width: 1200, height: 1400 });
  await page.screenshot({ path: 'test-results/screens/usage-whole.png' });
  await page.setViewportSize({ width: 1200, height: 760 });

  await dev.setQuota(mobile, { token_used: 250_000, token_limit: 200_000, interview_minutes_remaining: 35 });
  await page.getByRole('navigation', { name: '主导航' }).getByRole('button', { name: '首页' }).click();
  await openUsage(page);
  await expect(tiles(page).first()).toHaveText('剩余 Token 额度0');
  await expect(tiles(page).nth(1)).toHaveText('语音面试额度35 分钟');
  await expect(tiles(page).nth(2)).toHaveText('已使用 Token250,000');
  await expect(tiles(page).nth(3)).toHaveText('总 Token 额度200,000');
});

test('without the usage report, counts of the user records stand in', async ({ page, request, mobile }) => {
  const token = await apiSignIn(request, mobile);
  const job = await api<{ id: number }>(request, token, 'POST', 'jobs/', { title: '前端工程师', jd_text: JD });
  for (const seconds of [300, 420]) {
    const interview = await api<{ id: number }>(request, token, 'POST', 'interviews/', { job: job.id, interview_type: 'text' });
    await answerInterview(request, token, interview.id, ['我做过性能优化。']);
    await api(request, token, 'POST', `interviews/${interview.id}/finish/`, { duration_seconds: seconds });
  }
  await api(request, token, 'POST', 'interviews/', { job: job.id, interview_type: 'text' });
  await page.route('**/api/app/analyses/token-usage/', (route) =>
    route.fulfill({ status: 503, contentType: 'application/json', body: JSON.stringify({ code: 5030, msg: '服务繁忙' }) }),
  );
  await signIn(page, mobile);
  await openUsage(page);
  // The weak answer brought its question into the job's bank (the same question in both interviews), and
  // every question of the bank counts.
  await expect(tiles(page)).toHaveText([/^剩余 Token 额度/, /^语音面试额度/, /^已使用 Token/, /^总 Token 额度/, 'AI 业务记录3', '模拟面试时长12分0秒', '面试次数2', '调用来源2']);
  await expect(page.getByRole('heading', { name: '真实功能调用分布' })).toBeVisible();
  await expect(page.locator('.usage-feature-row')).toHaveText(['生成面试题1 次', '面试复盘2 次']);
  await page.screenshot({ path: 'test-results/screens/usage-substitute.png' });
});
