import type { Page } from '@playwright/test';
import { api, apiSignIn, expect, signIn, test } from './fixtures';

const JD = [
  '岗位名称：高级前端工程师',
  '公司名称：知行科技有限公司',
  '薪资：20-30K',
  '经验要求：3-5年',
  '岗位职责：',
  '1. 负责 Web 前端架构设计与组件库建设',
  '2. 推动页面性能优化',
  '任职要求：',
  '1. 熟悉 React、TypeScript',
].join('\n');

function nav(page: Page, label: string) {
  return page.getByRole('navigation', { name: '主导航' }).getByRole('button', { name: label });
}

function jobRow(page: Page, title: string) {
  return page.locator('.job-row').filter({ has: page.getByRole('button', { name: new RegExp(title) }) });
}

test('creates a job with recognition, edits it and deletes it after Cancel and OK', async ({ page, mobile }) => {
  await signIn(page, mobile);
  await nav(page, '岗位管理').click();
  await expect(page.getByText('创建第一个目标岗位')).toBeVisible();
  await expect(page.getByText('粘贴真实 JD 后由 AI 拆解职责与技能')).toBeVisible();
  await page.screenshot({ path: 'test-results/screens/jobs-empty.png' });

  await page.getByRole('button', { name: '新建岗位' }).click();
  const editor = page.getByRole('dialog');
  await expect(editor.getByRole('heading', { name: '新建目标岗位' })).toBeVisible();

  await editor.getByRole('button', { name: '保存岗位' }).click();
  await expect(editor.getByText('请输入岗位名称')).toBeVisible();
  await expect(editor.getByText('请输入完整岗位 JD')).toBeVisible();
  await editor.getByRole('button', { name: 'AI 智能整理' }).click();
  await expect(editor.getByText('请先粘贴岗位 JD')).toBeVisible();
  await expect(editor.getByText('请输入岗位名称')).toHaveCount(0);

  await editor.getByLabel('学历要求').fill('本科及以上');
  await editor.getByLabel(/完整岗位 JD/).fill(JD);
  await editor.getByRole('button', { name: 'AI 智能整理' }).click();
  await expect(editor.getByLabel(/岗位名称/)).toHaveValue('高级前端工程师');
  await expect(editor.getByLabel('公司名称')).toHaveValue('知行科技有限公司');
  await expect(editor.getByLabel('薪资范围')).toHaveValue('20–30K');
  await expect(editor.getByLabel('经验要求')).toHaveValue('3–5年');
  await expect(editor.getByLabel('学历要求')).toHaveValue('本科及以上');
  await expect(editor.getByText('请先粘贴岗位 JD')).toHaveCount(0);
  await page.screenshot({ path: 'test-results/screens/jobs-editor.png' });
  await editor.getByRole('button', { name: '保存岗位' }).click();
  await expect(page.getByRole('dialog')).toHaveCount(0);

  const row = jobRow(page, '高级前端工程师');
  await expect(row).toContainText('知行科技有限公司');
  for (const tag of ['20–30K', '3–5年', '本科及以上']) await expect(row.locator('.tag', { hasText: tag })).toBeVisible();
  await page.screenshot({ path: 'test-results/screens/jobs-list.png' });

  await row.getByRole('button', { name: /高级前端工程师/ }).click();
  const detail = page.getByRole('dialog');
  await expect(detail.getByRole('heading', { name: '岗位详情' })).toBeVisible();
  await expect(detail.getByText('知行科技有限公司 · 20–30K · 3–5年 · 本科及以上')).toBeVisible();
  await expect(detail.getByRole('listitem').filter({ hasText: '负责 Web 前端架构设计与组件库建设' })).toBeVisible();
  await expect(detail.getByText('React', { exact: true })).toBeVisible();
  await expect(detail.locator('.job-detail-jd-text')).toBeHidden();
  await detail.getByText('展开完整 JD').click();
  await expect(detail.locator('.job-detail-jd-text')).toContainText('任职要求');
  await page.screenshot({ path: 'test-results/screens/jobs-detail.png' });

  await detail.getByRole('button', { name: '编辑' }).click();
  const edit = page.getByRole('dialog');
  await expect(edit.getByRole('heading', { name: '编辑目标岗位' })).toBeVisible();
  await expect(edit.getByLabel(/岗位名称/)).toHaveValue('高级前端工程师');
  await edit.getByLabel(/岗位名称/).fill('  资深前端工程师  ');
  await edit.getByLabel('薪资范围').selectOption('30–50K');
  await edit.getByRole('button', { name: '保存岗位' }).click();
  await expect(page.getByRole('dialog')).toHaveCount(0);
  const edited = jobRow(page, '资深前端工程师');
  await expect(edited.locator('.tag', { hasText: '30–50K' })).toBeVisible();
  await expect(jobRow(page, '高级前端工程师')).toHaveCount(0);

  const questions: string[] = [];
  page.on('dialog', (dialog) => {
    questions.push(dialog.message());
    void (questions.length === 1 ? dialog.dismiss() : dialog.accept());
  });
  await edited.getByRole('button', { name: '删除' }).click();
  await expect.poll(() => questions.length).toBe(1);
  await expect(edited).toBeVisible();
  await edited.getByRole('button', { name: '删除' }).click();
  await expect(page.getByText('创建第一个目标岗位')).toBeVisible();
  expect(questions).toEqual(['确定删除“  资深前端工程师  ”吗？', '确定删除“  资深前端工程师  ”吗？']);
});

test('a quick action stores the job and opens its page; the preference survives deleting the job', async ({ page, request, mobile }) => {
  const token = await apiSignIn(request, mobile);
  const job = await api<{ id: number }>(request, token, 'POST', 'jobs/', {
    title: '产品经理', company: '', salary: '', experience: '', education: '', jd_text: '负责产品规划与需求分析', source: 'paste',
  });
  await signIn(page, mobile);
  await nav(page, '岗位管理').click();
  const row = jobRow(page, '产品经理');
  await expect(row).toContainText('公司待完善');
  await expect(row.locator('.tag')).toHaveCount(0);

  await row.getByRole('button', { name: '生成面试题' }).click();
  await expect(nav(page, 'AI 面试题')).toHaveAttribute('aria-current', 'page');
  expect(await page.evaluate(() => sessionStorage.getItem('qurel.selectedJob'))).toBe(String(job.id));

  await nav(page, '岗位管理').click();
  page.on('dialog', (dialog) => void dialog.accept());
  await jobRow(page, '产品经理').getByRole('button', { name: '删除' }).click();
  await expect(page.getByText('创建第一个目标岗位')).toBeVisible();
  expect(await page.evaluate(() => sessionStorage.getItem('qurel.selectedJob'))).toBe(String(job.id));
});

test('a failed save keeps the dialog and the input', async ({ page, mobile }) => {
  await signIn(page, mobile);
  await nav(page, '岗位管理').click();
  await page.getByRole('button', { name: '新建目标岗位' }).click();
  const editor = page.getByRole('dialog');
  await editor.getByLabel(/岗位名称/).fill('运营');
  await editor.getByLabel(/完整岗位 JD/).fill('x'.repeat(20001));
  const messages: string[] = [];
  page.on('dialog', (dialog) => {
    messages.push(dialog.message());
    void dialog.accept();
  });
  await editor.getByRole('button', { name: '保存岗位' }).click();
  await expect.poll(() => messages.length).toBe(1);
  expect(messages[0]).not.toBe('');
  await expect(editor.getByLabel(/岗位名称/)).toHaveValue('运营');
  await expect(editor.getByRole('button', { name: '保存岗位' })).toBeEnabled();
});

test('a failed delete shows the service text in the banner and keeps the list', async ({ page, request, mobile }) => {
  const token = await apiSignIn(request, mobile);
  const job = await api<{ id: number }>(request, token, 'POST', 'jobs/', {
    title: '测试工程师', company: '乙公司', salary: '', experience: '', education: '', jd_text: '负责自动化测试', source: 'paste',
  });
  await signIn(page, mobile);
  await nav(page, '岗位管理').click();
  await expect(jobRow(page, '测试工程师')).toBeVisible();
  await api(request, token, 'DELETE', `jobs/${job.id}/`);
  page.on('dialog', (dialog) => void dialog.accept());
  await jobRow(page, '测试工程师').getByRole('button', { name: '删除' }).click();
  await expect(page.getByRole('alert')).toContainText('岗位不存在');
  await expect(jobRow(page, '测试工程师')).toBeVisible();
});
