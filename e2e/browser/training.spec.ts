import type { APIRequestContext, Page, Request } from '@playwright/test';
import { api, apiSignIn, expect, signIn, test } from './fixtures';

const JD = `岗位职责：
1. 负责 Web 前端架构设计与性能优化；
2. 与产品、设计协作完成核心业务功能。
任职要求：
1. 熟悉 TypeScript、React 与浏览器原理；
2. 具备良好的沟通能力与 Node.js 经验。`;

const PROFILE = {
  name: '林知行',
  mobile: '13800000000',
  email: 'lin@example.com',
  gender: '男',
  birthdate: '1996-04-02',
  work_years: '3-5年',
  avatar: '',
  target_title: '前端工程师',
  intended_city: '杭州',
  expected_salary: '25K',
  available_date: '随时到岗',
  education: [{ id: 'e1', name: '浙江大学', secondary: '计算机科学', role: '本科', start_date: '2014-09-01', end_date: '2018-06-30', content: '' }],
  work: [{ id: 'w1', name: '知行科技', secondary: '前端平台', role: '前端工程师', start_date: '2018-07-01', end_date: '', content: '负责 React 与 TypeScript 组件库，主导首屏性能优化，首屏时间降低 60%。' }],
  internship: [],
  projects: [{ id: 'p1', name: '可视化搭建平台', secondary: '知行科技', role: '负责人', start_date: '2020-01-01', end_date: '2021-06-30', content: '基于 React 的低代码平台，支持 200+ 业务页面。' }],
  honors: ['优秀员工'],
  summary: '五年前端经验，熟悉 TypeScript、React、Node.js 与浏览器原理，注重性能与工程化。',
  custom_fields: [],
};

interface Prepared {
  token: string;
  jobId: string;
}

async function prepare(page: Page, request: APIRequestContext, mobile: string, withResume: boolean): Promise<Prepared> {
  const token = await apiSignIn(request, mobile);
  const job = await api<{ id: number | string }>(request, token, 'POST', 'jobs/', {
    title: '前端工程师', company: '知行科技', salary: '', experience: '', education: '', jd_text: JD, source: 'paste',
  });
  if (withResume) await api(request, token, 'POST', 'resumes/create-online/', { parsed_data: PROFILE });
  await signIn(page, mobile);
  return { token, jobId: String(job.id) };
}

function nav(page: Page, label: string) {
  return page.getByRole('navigation', { name: '主导航' }).getByRole('button', { name: label });
}

function dialogTitled(page: Page, title: string) {
  return page.getByRole('dialog').filter({ has: page.getByRole('heading', { name: title, exact: true }) });
}

test('generate, filter, page and practise questions', async ({ page, request, mobile }) => {
  const { token, jobId } = await prepare(page, request, mobile, true);
  await nav(page, 'AI 面试题').click();
  await expect(page.getByText('没有符合条件的题目')).toBeVisible();
  await expect(page.getByRole('combobox', { name: '所属岗位' })).toHaveValue(jobId);

  await page.getByRole('combobox', { name: '生成数量' }).selectOption('10');
  await page.getByRole('button', { name: 'AI 生成' }).click();
  await expect(page.getByText('共 10 道')).toBeVisible();
  await page.getByRole('combobox', { name: '题目类型' }).selectOption('professional');
  await page.getByRole('combobox', { name: '生成数量' }).selectOption('5');
  await page.getByRole('button', { name: 'AI 生成' }).click();
  await expect(page.getByText('共 15 道')).toBeVisible();
  await page.screenshot({ path: 'test-results/screens/training-bank.png' });

  const rows = page.locator('.question-row');
  await expect(rows).toHaveCount(8);
  await expect(page.getByText('第 1 / 2 页')).toBeVisible();
  await page.getByRole('button', { name: '下一页' }).click();
  await expect(rows).toHaveCount(7);
  await expect(rows.first().locator('.question-number')).toHaveText('09');
  await expect(rows.last().locator('.question-number')).toHaveText('15');

  const stored = await api<Array<{ importance?: number }>>(request, token, 'GET', 'questions/');
  const veryImportant = stored.filter((question) => (question.importance || 1) === 3).length;
  await page.getByRole('combobox', { name: '题目筛选' }).selectOption('3');
  await expect(page.getByText(`共 ${veryImportant} 道`)).toBeVisible();
  await expect(page.getByText(/^第 \d+ \/ \d+ 页$/)).toHaveCount(veryImportant > 8 ? 1 : 0);
  await page.getByRole('combobox', { name: '题目筛选' }).selectOption('all');
  await page.getByRole('combobox', { name: '排序方式' }).selectOption('importance');
  await expect(page.getByText('第 1 / 2 页')).toBeVisible();

  const first = rows.first();
  const content = (await first.locator('.question-content').textContent()) ?? '';
  await first.click();
  const dialog = dialogTitled(page, '面试题练习');
  await expect(dialog).toBeVisible();
  await expect(dialog.getByRole('heading', { name: content })).toBeVisible();
  await expect(dialog.getByRole('button', { name: '分析我的回答' })).toBeDisabled();
  await expect(dialog.getByRole('button', { name: '保存练习' })).toBeDisabled();

  await dialog.getByRole('button', { name: 'AI 回答' }).click();
  await expect(dialog.getByRole('button', { name: '编辑回答' })).toBeVisible();
  await expect(dialog.locator('.practice-answer-view')).not.toContainText('暂未填写回答');
  await dialog.getByRole('button', { name: '分析我的回答' }).click();
  await expect(dialog.getByText(/^回答分析 · \d+ 分$/)).toBeVisible();
  await expect(dialog.getByRole('button', { name: '再次分析' })).toBeVisible();
  await page.screenshot({ path: 'test-results/screens/training-practice.png' });

  await dialog.getByRole('button', { name: '☆ 收藏题目' }).click();
  await expect(dialog.getByRole('button', { name: '★ 已收藏' })).toBeVisible();
  await dialog.getByRole('button', { name: '保存练习' }).click();
  await expect(dialog).toBeHidden();
  await expect(first.locator('.question-meta')).toContainText('★ 已收藏 · ');
  await expect(first.locator('.question-meta')).toContainText('已练习 1 次');

  await first.click();
  await expect(dialog.getByRole('button', { name: '再次分析' })).toBeVisible();
  await expect(dialog.getByText(/^回答分析 · \d+ 分$/)).toBeVisible();
  await expect(dialog.getByRole('button', { name: '编辑回答' })).toBeVisible();
  await dialog.getByRole('button', { name: '关闭' }).click();

  await page.getByRole('combobox', { name: '题目筛选' }).selectOption('favorite');
  await expect(page.getByText('共 1 道')).toBeVisible();
  await page.setViewportSize({ width: 740, height: 760 });
  await page.screenshot({ path: 'test-results/screens/training-bank-narrow.png' });
});

test('a question written by hand is saved trimmed', async ({ page, request, mobile }) => {
  const { token } = await prepare(page, request, mobile, false);
  await nav(page, 'AI 面试题').click();
  await page.getByRole('button', { name: '自己出题' }).click();
  const dialog = dialogTitled(page, '新建面试题');
  await dialog.getByLabel('重要程度').selectOption('3');
  await dialog.getByPlaceholder('请输入你想练习的面试题').fill('  如何排查线上内存泄漏？  ');
  await dialog.getByPlaceholder('可以填写考察点、回答结构或自己的笔记').fill('   ');
  await page.screenshot({ path: 'test-results/screens/training-new-question.png' });
  await dialog.getByRole('button', { name: '保存题目' }).click();
  await expect(dialog).toBeHidden();
  await expect(page.locator('.question-row')).toHaveCount(1);
  await expect(page.locator('.question-content')).toHaveText('如何排查线上内存泄漏？');
  await expect(page.locator('.question-meta')).toHaveText('非常重要 · 已练习 0 次');
  const [saved] = await api<Array<{ content: string; answer_guide?: string; importance?: number }>>(request, token, 'GET', 'questions/');
  expect(saved).toMatchObject({ content: '如何排查线上内存泄漏？', answer_guide: '', importance: 3 });
});

test('a match analysis of a filled resume shows its report', async ({ page, request, mobile }) => {
  const prompts: string[] = [];
  page.on('dialog', (dialog) => {
    prompts.push(dialog.message());
    void dialog.accept();
  });
  await prepare(page, request, mobile, true);
  await nav(page, '岗位匹配').click();
  await expect(page.getByText('还没有匹配分析')).toBeVisible();
  await page.getByRole('button', { name: '新建分析' }).click();
  await expect(page.getByText('综合匹配度', { exact: true })).toBeVisible();
  expect(prompts).toEqual([]);
  await expect(page.getByRole('heading', { name: '前端工程师' })).toBeVisible();
  await expect(page.getByText(/^JD 关键词覆盖率 \d+%$/)).toBeVisible();
  await expect(page.getByText('六维岗位匹配雷达')).toBeVisible();
  await expect(page.locator('.radar-legend li')).toHaveCount(6);
  for (const title of ['简历竞争力', '面试风险预测', '优化提升潜力', '已覆盖关键词', '缺失关键词']) {
    await expect(page.getByText(title, { exact: true })).toBeVisible();
  }
  await expect(page.locator('.match-tag-large').first()).toBeVisible();
  await page.screenshot({ path: 'test-results/screens/training-match.png', fullPage: true });
});

test('a match analysis without a resume is refused and offers the editor', async ({ page, request, mobile }) => {
  const prompts: string[] = [];
  page.on('dialog', (dialog) => {
    prompts.push(dialog.message());
    void dialog.dismiss();
  });
  await prepare(page, request, mobile, false);
  await nav(page, '岗位匹配').click();
  await page.getByRole('button', { name: '新建分析' }).click();
  await expect.poll(() => prompts).toEqual(['当前在线简历完成度为 0%，低于 20% 暂时无法进行岗位匹配。是否前往在线编辑简历？']);
  await expect(page.getByText('还没有匹配分析')).toBeVisible();
});

test('a two-turn smart-answer conversation carries the first turn', async ({ page, request, mobile }) => {
  await prepare(page, request, mobile, true);
  const bodies: Array<{ question: string; history: Array<{ role: string; content: string }> }> = [];
  page.on('request', (sent: Request) => {
    if (sent.url().includes('/smart-answer/')) bodies.push(sent.postDataJSON());
  });
  await nav(page, '岗位管理').click();
  await page.getByRole('button', { name: '智能回答' }).first().click();
  await expect(page.getByText('开始一段面试回答对话')).toBeVisible();
  await expect(page.getByText('负责 Web 前端架构设计与性能优化', { exact: false })).toBeVisible();

  const input = page.getByPlaceholder('输入问题，支持连续追问');
  await input.fill('  帮我准备一段自我介绍  ');
  await input.press('Enter');
  await expect(input).toHaveValue('');
  const assistant = page.locator('.smart-message-assistant');
  await expect(assistant).toHaveCount(1);
  const firstAnswer = (await assistant.first().innerText()).trim();

  await input.fill('项目部分可以怎么展开？');
  await page.getByRole('button', { name: '发送' }).click();
  await expect(assistant).toHaveCount(2);
  await page.screenshot({ path: 'test-results/screens/training-smart.png' });
  await page.locator('.page-area').evaluate((area) => area.scrollTo(0, 0));
  await page.screenshot({ path: 'test-results/screens/training-smart-top.png' });

  expect(bodies).toHaveLength(2);
  expect(bodies[0]).toEqual({ question: '帮我准备一段自我介绍', history: [] });
  expect(bodies[1].question).toBe('项目部分可以怎么展开？');
  expect(bodies[1].history).toHaveLength(2);
  expect(bodies[1].history[0]).toEqual({ role: 'user', content: '帮我准备一段自我介绍' });
  expect(bodies[1].history[1].role).toBe('assistant');
  expect(bodies[1].history[1].content.length).toBeGreaterThan(0);
  expect(firstAnswer.length).toBeGreaterThan(0);
});

test('a stored choice of a deleted job shows as no choice and the last job can be picked', async ({ page, request, mobile }) => {
  const { token } = await prepare(page, request, mobile, false);
  const other = await api<{ id: number | string }>(request, token, 'POST', 'jobs/', {
    title: '数据分析师', company: '岛屿数据', salary: '', experience: '', education: '', jd_text: '负责指标体系建设', source: 'paste',
  });
  await page.reload();
  page.on('dialog', (dialog) => void dialog.accept());
  await nav(page, '岗位管理').click();
  const otherRow = page.locator('.job-row').filter({ hasText: '数据分析师' });
  await otherRow.getByRole('button', { name: '岗位匹配度分析' }).click();
  await expect(page.getByRole('combobox', { name: '选择岗位' })).toHaveValue(String(other.id));

  await nav(page, '岗位管理').click();
  await otherRow.getByRole('button', { name: '删除' }).click();
  await expect(otherRow).toHaveCount(0);
  await nav(page, '岗位匹配').click();
  const select = page.getByRole('combobox', { name: '选择岗位' });
  await expect(select).toHaveValue('');
  await expect(select.locator('option:checked')).toHaveText('选择岗位');
  const [left] = await api<Array<{ id: number | string }>>(request, token, 'GET', 'jobs/');
  await select.selectOption(String(left.id));
  await expect(select).toHaveValue(String(left.id));
});

test('a slow practice save closes only its own dialog', async ({ page, request, mobile }) => {
  const { token, jobId } = await prepare(page, request, mobile, false);
  for (const content of ['第一道：介绍一个你主导的项目', '第二道：如何做前端性能优化']) {
    await api(request, token, 'POST', 'questions/', { job: Number(jobId), category: 'predicted', importance: 1, content, answer_guide: '' });
  }
  await page.reload();
  let release: () => void = () => undefined;
  const held = new Promise<void>((resolve) => (release = resolve));
  await page.route('**/practice/', async (route) => {
    await held;
    await route.continue();
  });
  await nav(page, 'AI 面试题').click();
  const dialog = dialogTitled(page, '面试题练习');
  await page.locator('.question-row').filter({ hasText: '第一道' }).click();
  await dialog.getByRole('textbox', { name: '我的回答' }).fill('我主导了组件库的建设。');
  await dialog.getByRole('button', { name: '保存练习' }).click();
  await expect(dialog.getByRole('button', { name: '正在保存…' })).toBeVisible();
  await dialog.getByRole('button', { name: '关闭' }).click();

  await page.locator('.question-row').filter({ hasText: '第二道' }).click();
  await expect(dialog.getByRole('heading', { name: '第二道：如何做前端性能优化' })).toBeVisible();
  const reloaded = page.waitForResponse((response) => response.url().endsWith('/api/app/questions/'));
  release();
  await reloaded;
  await expect(page.locator('.question-row').filter({ hasText: '第一道' })).toContainText('已练习 1 次');
  await expect(dialog.getByRole('heading', { name: '第二道：如何做前端性能优化' })).toBeVisible();
});

test('a failed new question is told inside its dialog', async ({ page, request, mobile }) => {
  await prepare(page, request, mobile, false);
  await nav(page, 'AI 面试题').click();
  await page.getByRole('button', { name: '自己出题' }).click();
  const dialog = dialogTitled(page, '新建面试题');
  await dialog.getByRole('button', { name: '保存题目' }).click();
  await expect(dialog.getByRole('alert')).toHaveText('请填写面试题目');
  await dialog.getByPlaceholder('请输入你想练习的面试题').fill('长'.repeat(2001));
  await dialog.getByRole('button', { name: '保存题目' }).click();
  const alert = dialog.getByRole('alert');
  await expect(alert).toHaveText('题目内容不能超过 2000 个字符');
  await expect(alert).toBeInViewport();
  await page.screenshot({ path: 'test-results/screens/training-new-question-failure.png' });
});

test('a failure while the practice dialog is open shows above its mask', async ({ page, request, mobile }) => {
  const { token, jobId } = await prepare(page, request, mobile, false);
  await api(request, token, 'POST', 'questions/', { job: Number(jobId), category: 'predicted', importance: 1, content: '介绍一个你主导的项目', answer_guide: '' });
  await page.reload();
  await nav(page, 'AI 面试题').click();
  await page.locator('.question-row').first().click();
  const dialog = dialogTitled(page, '面试题练习');
  await page.route('**/api/app/questions/', (route) => (route.request().method() === 'GET' ? route.abort() : route.continue()));
  await dialog.getByRole('button', { name: '☆ 收藏题目' }).click();
  const banner = page.locator('.message-banner');
  await expect(banner).toBeVisible();
  const onTop = await banner.evaluate((element) => {
    const box = element.getBoundingClientRect();
    const hit = document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2);
    return hit !== null && element.contains(hit);
  });
  expect(onTop).toBe(true);
  await expect(dialog).toBeVisible();
  await page.screenshot({ path: 'test-results/screens/training-banner-above-dialog.png' });
});

test('a long smart-answer conversation keeps answering', async ({ page, request, mobile, dev }) => {
  test.setTimeout(240_000);
  await prepare(page, request, mobile, true);
  await dev.setQuota(mobile, { token_limit: 100_000_000 });
  const refused: string[] = [];
  page.on('response', (response) => {
    if (response.url().includes('/smart-answer/') && response.status() !== 200) refused.push(response.url());
  });
  await nav(page, '岗位管理').click();
  await page.getByRole('button', { name: '智能回答' }).first().click();
  const input = page.getByPlaceholder('输入问题，支持连续追问');
  const assistant = page.locator('.smart-message-assistant');
  // 52 questions: from the 52nd on, the whole conversation would exceed the history the service takes.
  for (let turn = 1; turn <= 52; turn += 1) {
    await input.fill(`第 ${turn} 个问题：这个岗位还会追问什么？`);
    await input.press('Enter');
    await expect(assistant).toHaveCount(turn);
  }
  expect(refused).toEqual([]);
});
