import { answerInterview, api, apiSignIn, expect, signIn, test } from './fixtures';
import { JD } from './interviewFlow';

const job = (title: string, company: string) => ({ title, company, salary: '25-35K', experience: '3-5年', education: '本科', jd_text: JD, source: 'manual' });

test('a new user sees zeros, single minimal bars and both empty panels', async ({ page, mobile }) => {
  await signIn(page, mobile);
  await expect(page.getByRole('heading', { name: '准备拿下 offer 了吗？' })).toBeVisible();
  await expect(page.getByText('AI 求职成长工作台')).toBeVisible();
  await expect(page.locator('.dashboard-hero-score strong')).toHaveText('0');
  await expect(page.getByRole('region', { name: '权益中心' })).toBeVisible();

  const tiles = page.locator('.dashboard-tiles .stat-tile');
  await expect(tiles).toHaveText(['目标岗位0个', '简历状态待完善', 'AI 分析0次', '模拟面试0场']);
  for (const chart of await page.locator('.mini-bar-chart').all()) {
    await expect(chart.locator('.mini-bar')).toHaveCount(1);
    await expect(chart).toContainText('最近 1 次');
  }
  await expect(page.locator('.dashboard-composition-row')).toHaveText(['岗位分析0', '简历分析0', '岗位匹配0']);
  await expect(page.getByText('还没有目标岗位')).toBeVisible();
  await expect(page.getByText('创建岗位后即可开始 JD 分析、题目预测与模拟面试')).toBeVisible();
  await expect(page.getByText('今天还没有面试')).toBeVisible();
  await expect(page.getByText('选择目标岗位开始训练')).toBeVisible();
  await page.screenshot({ path: 'test-results/screens/dashboard-new-user.png' });

  await page.getByRole('button', { name: /AI 分析/ }).click();
  await expect(page.getByRole('heading', { name: 'AI 模拟面试' })).toBeVisible();
});

test('a user with records sees their figures, newest jobs and latest interview', async ({ page, request, mobile }) => {
  const token = await apiSignIn(request, mobile);
  const titles = ['数据分析师', '产品经理', '后端工程师', '测试工程师', '前端工程师'];
  for (const title of titles) await api(request, token, 'POST', 'jobs/', job(title, '知行科技'));
  const [newest] = await api<Array<{ id: number }>>(request, token, 'GET', 'jobs/');
  await api(request, token, 'POST', 'resumes/create-online/', {
    parsed_data: { name: '李雷', phone: '13800000000', email: 'li@example.com', skills: ['TypeScript', 'React'], summary: '五年前端经验' },
  });
  await api(request, token, 'POST', 'resumes/analyze-text/', { text: '李雷，五年前端经验，熟悉 TypeScript 与 React。' });
  for (const seconds of [90, 330]) {
    const interview = await api<{ id: number }>(request, token, 'POST', 'interviews/', { job: newest.id, interview_type: 'text' });
    await answerInterview(request, token, interview.id, ['我负责了一个数据看板，用 React 重构后首屏时间下降一半，并建立了性能监控。']);
    await api(request, token, 'POST', `interviews/${interview.id}/finish/`, { duration_seconds: seconds });
  }
  const running = await api<{ id: number }>(request, token, 'POST', 'interviews/', { job: newest.id, interview_type: 'text' });
  const interviews = await api<Array<{ id: number; score?: number }>>(request, token, 'GET', 'interviews/');
  expect(interviews[0].id).toBe(running.id);

  await signIn(page, mobile);
  const tiles = page.locator('.dashboard-tiles .stat-tile');
  await expect(tiles).toHaveText(['目标岗位5个', '简历状态已上传', 'AI 分析1次', '模拟面试3场']);
  await expect(page.locator('.mini-bar-chart').nth(0).locator('.mini-bar')).toHaveCount(2);
  await expect(page.locator('.mini-bar-chart').nth(1).locator('.mini-bar')).toHaveCount(3);
  expect(await page.locator('.mini-bar-chart').nth(1).locator('.mini-bar').evaluateAll((bars) => bars.map((bar) => bar.getAttribute('title')))).toEqual(['2', '6', '0']);
  await expect(page.locator('.dashboard-composition-row')).toHaveText(['岗位分析0', '简历分析1', '岗位匹配0']);

  const jobCards = page.locator('.dashboard-jobs .job-card');
  await expect(jobCards).toHaveCount(4);
  await expect(jobCards.locator('.job-card-title')).toHaveText(titles.slice(1).reverse());

  const latest = page.locator('.dashboard-latest');
  await expect(latest.locator('.dashboard-latest-title')).toHaveText('前端工程师');
  await expect(latest.locator('.dashboard-latest-line')).toHaveText(/^\d+分\d+秒 · 进行中$/);
  await expect(page.locator('.dashboard-hero-score strong')).toHaveText(String(interviews[0].score ?? 0));

  await page.screenshot({ path: 'test-results/screens/dashboard.png' });
  // The whole page at once: a window tall enough that the page area does not scroll.
  await page.setViewportSize({ width: 1200, height: 1300 });
  await page.screenshot({ path: 'test-results/screens/dashboard-whole.png' });
  await page.setViewportSize({ width: 1000, height: 1500 });
  await expect(page.locator('.dashboard-tiles')).toHaveCSS('grid-template-columns', /^\S+ \S+$/);
  await page.screenshot({ path: 'test-results/screens/dashboard-1000.png' });
  await page.setViewportSize({ width: 740, height: 2300 });
  await expect(page.locator('.dashboard-content')).toHaveCSS('grid-template-columns', /^\S+$/);
  await expect(page.locator('.dashboard-analytics')).toHaveCSS('grid-template-columns', /^\S+$/);
  await page.screenshot({ path: 'test-results/screens/dashboard-narrow.png' });
  await page.setViewportSize({ width: 1200, height: 760 });

  await jobCards.first().click();
  await expect(page.getByRole('navigation', { name: '主导航' }).getByRole('button', { name: '岗位管理' })).toHaveAttribute('aria-current', 'page');
});
