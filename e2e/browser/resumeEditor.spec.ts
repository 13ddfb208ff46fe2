// The online resume editor against the real local service: autosave, completeness, AI services and
// the human optimisation order.
import type { Page } from '@playwright/test';
import { api, apiSignIn, expect, signIn, test } from './fixtures';
import { RESUME_PAGES } from '../../testing/pdfFixture';
import { addJob, openResumePage, panel, storedProfile, uploadPdf } from './resumePage';

const SEVEN_ITEMS = {
  name: '李四', mobile: '13900000000', email: 'lisi@example.com', gender: '女',
  birthdate: '1996-03-01', target_title: '产品经理', intended_city: '杭州',
};

function dialogTitled(page: Page, title: string) {
  return page.getByRole('dialog').filter({ has: page.getByRole('heading', { name: title, exact: true }) });
}

test('writes a resume online with autosave after the typing stops and a manual save', async ({ page, request, mobile }) => {
  const token = await apiSignIn(request, mobile);
  await addJob(request, token);
  const saves: Array<{ path: string; at: number }> = [];
  page.on('request', (r) => {
    const match = /\/api\/app\/(resumes\/(?:create-online|[^/]+\/update-profile)\/)$/.exec(r.url());
    if (match && r.method() === 'POST') saves.push({ path: match[1], at: Date.now() });
  });
  await signIn(page, mobile);
  await openResumePage(page);

  const status = page.getByTestId('resume-save-status');
  await expect(status).toHaveText('所有内容实时保存');
  // The user's own number and the four one-entry lists.
  await expect(page.getByText('完成度 31%')).toBeVisible();
  await expect(page.getByPlaceholder('请输入联系电话')).toHaveValue(mobile);
  await page.waitForTimeout(1200);
  expect(saves).toEqual([]);

  // Each keystroke restarts the wait: nothing is sent while typing, nor right after it.
  await page.getByPlaceholder('请输入姓名').pressSequentially('张三丰', { delay: 350 });
  await page.getByPlaceholder('请输入姓名').press('Backspace');
  await page.waitForTimeout(350);
  expect(saves).toEqual([]);
  await expect(page.getByText('完成度 38%')).toBeVisible();
  await expect.poll(() => saves.length).toBe(1);
  expect(saves[0].path).toBe('resumes/create-online/');
  await expect.poll(async () => (await storedProfile(request, token))?.name).toBe('张三');
  // The editor goes on with the resume it created.
  await expect(status).toHaveText(/^已自动保存 \d{2}:\d{2}$/);
  await expect(page.getByPlaceholder('请输入姓名')).toHaveValue('张三');

  // Later saves go to the stored resume.
  await page.getByPlaceholder('请输入电子邮箱').fill('zhangsan@example.com');
  await expect.poll(() => saves.at(-1)?.path).toMatch(/^resumes\/[^/]+\/update-profile\/$/);
  await expect.poll(async () => (await storedProfile(request, token))?.email).toBe('zhangsan@example.com');
  await expect(status).toHaveText(/^已自动保存 \d{2}:\d{2}$/);

  const honors = panel(page, '荣誉证书');
  const honorInput = honors.getByPlaceholder('例如：英语六级、PMP、一等奖学金');
  await honorInput.fill('PMP');
  await honorInput.press('Enter');
  await honorInput.fill('PMP');
  await honors.getByRole('button', { name: '添加', exact: true }).click();
  await honorInput.fill('   ');
  await honorInput.press('Enter');
  await expect(honors.locator('.resume-honor')).toHaveCount(1);
  await expect(honorInput).toHaveValue('');

  const education = panel(page, '教育背景');
  await education.getByRole('button', { name: '新增教育背景' }).click();
  await expect(education.getByText('教育背景 2')).toBeVisible();
  await expect(education.getByRole('button', { name: '删除' })).toHaveCount(2);
  await education.getByRole('button', { name: '删除' }).last().click();
  await expect(education.getByText('教育背景 2')).toHaveCount(0);
  await expect(education.getByRole('button', { name: '删除' })).toHaveCount(0);
  await education.getByPlaceholder('请输入学校名称').fill('北京大学');
  await education.getByPlaceholder('填写教育背景中的职责、成果和量化表现…').fill('主修计算机科学');

  await page.getByRole('button', { name: '添加自定义字段' }).click();
  await page.getByPlaceholder('自定义标题').fill('个人博客');
  await page.getByPlaceholder('请输入内容').fill('https://blog.example.com');

  const photo = await page.evaluate(() => {
    const canvas = document.createElement('canvas');
    canvas.width = 1600;
    canvas.height = 1200;
    const context = canvas.getContext('2d')!;
    context.fillStyle = '#5967e8';
    context.fillRect(0, 0, 1600, 1200);
    return canvas.toDataURL('image/png').split(',')[1];
  });
  await page.getByTestId('avatar-input').setInputFiles({ name: 'photo.png', mimeType: 'image/png', buffer: Buffer.from(photo, 'base64') });
  const avatar = page.getByRole('img', { name: '简历头像' });
  await expect(avatar).toBeVisible();
  const size = await avatar.evaluate((image: HTMLImageElement) => [image.naturalWidth, image.naturalHeight]);
  expect(size).toEqual([512, 384]);

  await page.getByRole('button', { name: '保存', exact: true }).click();
  await expect(status).toHaveText(/^(手动保存成功|已自动保存) \d{2}:\d{2}$/);
  await expect.poll(async () => (await storedProfile(request, token))?.custom_fields).toEqual([
    expect.objectContaining({ title: '个人博客', value: 'https://blog.example.com' }),
  ]);
  const stored = (await storedProfile(request, token))!;
  expect(Object.keys(stored).sort()).toEqual([
    'available_date', 'avatar', 'birthdate', 'custom_fields', 'education', 'email', 'expected_salary', 'gender',
    'honors', 'intended_city', 'internship', 'mobile', 'name', 'projects', 'summary', 'target_title', 'work', 'work_years',
  ]);
  expect(stored.honors).toEqual(['PMP']);
  expect(stored.education).toEqual([expect.objectContaining({ name: '北京大学', content: '主修计算机科学' })]);
  expect(String(stored.avatar)).toMatch(/^data:image\/jpeg;base64,/);
  // Avatar, email, education content and honours on top of the name, mobile and lists.
  await expect(page.getByText('完成度 56%')).toBeVisible();

  // A change made just before leaving the page is still saved.
  await panel(page, '个人总结').getByRole('textbox').fill('五年前端经验，擅长工程化。');
  await page.getByRole('navigation', { name: '主导航' }).getByRole('button', { name: '首页' }).click();
  await expect.poll(async () => (await storedProfile(request, token))?.summary).toBe('五年前端经验，擅长工程化。');

  await page.setViewportSize({ width: 1200, height: 760 });
  await openResumePage(page);
  await expect(page.getByPlaceholder('请输入姓名')).toHaveValue('张三');
  await page.screenshot({ path: 'test-results/resume-editor-top.png' });
  await page.getByRole('heading', { name: '在线编辑简历' }).scrollIntoViewIfNeeded();
  await page.screenshot({ path: 'test-results/resume-editor-form.png' });
  await page.setViewportSize({ width: 720, height: 760 });
  await page.screenshot({ path: 'test-results/resume-editor-narrow.png' });
});

test('gates the AI resume analysis on the completeness', async ({ page, request, mobile }) => {
  const token = await apiSignIn(request, mobile);
  const analyses: string[] = [];
  page.on('request', (r) => {
    if (/\/api\/app\/resumes\/analyze-text\/$/.test(r.url())) analyses.push(r.url());
  });
  const questions: string[] = [];
  let answer = true;
  page.on('dialog', (dialog) => {
    questions.push(dialog.message());
    void (answer ? dialog.accept() : dialog.dismiss());
  });
  await signIn(page, mobile);
  await openResumePage(page);

  await page.getByRole('button', { name: /AI 分析简历/ }).click();
  await expect.poll(() => questions).toEqual(['当前在线简历完成度为 0%，低于 20% 暂时无法分析。是否立即前往在线编辑简历？']);
  await page.waitForTimeout(500);
  expect(analyses).toEqual([]);

  await api(request, token, 'POST', 'resumes/create-online/', { parsed_data: SEVEN_ITEMS });
  await page.reload();
  await openResumePage(page);
  await expect(page.getByText('完成度 69%')).toBeVisible();

  answer = false;
  await page.getByRole('button', { name: /AI 分析简历/ }).click();
  await expect.poll(() => questions.at(-1)).toBe('当前在线简历完成度仅 44%，分析结果可能不准确，是否继续？');
  await page.waitForTimeout(500);
  expect(analyses).toEqual([]);

  answer = true;
  await page.getByRole('button', { name: /AI 分析简历/ }).click();
  const report = dialogTitled(page, 'AI 简历分析报告');
  await expect(report).toBeVisible();
  expect(analyses).toHaveLength(1);
  for (const section of ['整体评价', '简历亮点', '主要问题', '优化建议']) {
    await expect(report.getByRole('heading', { name: section })).toBeVisible();
  }
  await expect(report.locator('.score-ring')).toBeVisible();
  await page.waitForTimeout(300);
  await page.screenshot({ path: 'test-results/resume-analysis-report.png' });
  await report.getByRole('button', { name: '关闭' }).click();
  await expect(report).toHaveCount(0);
});

test('rewrites a single text with AI and saves it', async ({ page, request, mobile }) => {
  const token = await apiSignIn(request, mobile);
  await addJob(request, token);
  await signIn(page, mobile);
  await openResumePage(page);

  const summary = panel(page, '个人总结');
  const optimise = summary.getByRole('button', { name: 'AI 一键优化' });
  await expect(optimise).toBeDisabled();
  await summary.getByRole('textbox').fill('我做了前端开发');
  await optimise.click();
  // The rewrite keeps what was written; what it lacks stands beside it, not in it.
  const rewritten = '- 做了前端开发。';
  await expect(summary.getByRole('textbox')).toHaveValue(rewritten);
  await expect(summary.getByRole('list', { name: '优化建议' })).toHaveText('“做了前端开发”没有写明结果：如有真实数据，可补充规模、用时或效果');
  await expect.poll(async () => (await storedProfile(request, token))?.summary).toBe(rewritten);

  await summary.getByRole('button', { name: '清除格式' }).click();
  await expect(summary.getByRole('textbox')).toHaveValue('做了前端开发。');
  await summary.getByRole('textbox').fill('做了前端开发，上线 3 个页面');
  await expect(summary.getByRole('list', { name: '优化建议' })).toHaveCount(0);
});

test('fills the editor from the uploaded PDF with AI', async ({ page, request, mobile }) => {
  const token = await apiSignIn(request, mobile);
  await addJob(request, token);
  await signIn(page, mobile);
  await openResumePage(page);
  await page.getByRole('button', { name: '从已上传简历 AI 填充' }).click();
  await expect(page.getByRole('alert')).toContainText('请先上传 PDF 或图片简历');

  await uploadPdf(request, token, RESUME_PAGES);
  await page.reload();
  await openResumePage(page);
  await page.getByPlaceholder('请输入姓名').fill('张三');
  await page.getByRole('button', { name: '从已上传简历 AI 填充' }).click();
  await expect(page.getByPlaceholder('请输入电子邮箱')).toHaveValue('zhangsan@example.com');
  await expect(page.getByPlaceholder('请输入求职岗位')).toHaveValue('高级前端工程师');
  // What the answer leaves empty keeps the value typed before.
  await expect(page.getByPlaceholder('请输入姓名')).toHaveValue('张三');
  await expect.poll(async () => (await storedProfile(request, token))?.target_title).toBe('高级前端工程师');
  expect((await storedProfile(request, token))?.name).toBe('张三');
  await expect(page.getByTestId('resume-save-status')).toHaveText(/^已自动保存 \d{2}:\d{2}$/);
});

test('AI fill keeps the contact number, lists and honours the resume does not hold', async ({ page, request, mobile }) => {
  const token = await apiSignIn(request, mobile);
  await addJob(request, token);
  await uploadPdf(request, token, ['姓名：王五\n邮箱：wangwu@example.com\n求职意向：产品经理\n熟悉 B 端产品规划与需求分析。']);
  await signIn(page, mobile);
  await openResumePage(page);
  await page.getByPlaceholder('请输入联系电话').fill('13711112222');
  await panel(page, '教育背景').getByPlaceholder('请输入学校名称').fill('北京大学');
  const honorInput = panel(page, '荣誉证书').getByPlaceholder('例如：英语六级、PMP、一等奖学金');
  await honorInput.fill('PMP');
  await honorInput.press('Enter');

  await page.getByRole('button', { name: '从已上传简历 AI 填充' }).click();
  await expect(page.getByPlaceholder('请输入电子邮箱')).toHaveValue('wangwu@example.com');
  await expect(page.getByPlaceholder('请输入求职岗位')).toHaveValue('产品经理');
  await expect(page.getByPlaceholder('请输入联系电话')).toHaveValue('13711112222');
  await expect(panel(page, '教育背景').getByPlaceholder('请输入学校名称')).toHaveValue('北京大学');
  await expect(panel(page, '荣誉证书').locator('.resume-honor')).toHaveText([/PMP/]);
  await expect.poll(async () => (await storedProfile(request, token))?.email).toBe('wangwu@example.com');
  expect(await storedProfile(request, token)).toMatchObject({
    mobile: '13711112222', honors: ['PMP'], education: [expect.objectContaining({ name: '北京大学' })],
  });
});

test('orders a human optimisation with the form checks', async ({ page, request, mobile }) => {
  const token = await apiSignIn(request, mobile);
  await addJob(request, token);
  await signIn(page, mobile);
  await openResumePage(page);

  await page.getByRole('button', { name: '人工优化简历' }).click();
  const dialog = dialogTitled(page, '人工优化简历');
  await expect(dialog.getByText('专业顾问精细优化')).toBeVisible();
  const contact = dialog.getByPlaceholder('请输入便于联系的手机号');
  await expect(contact).toHaveValue(mobile);
  const banner = page.getByRole('alert');
  const submit = dialog.getByRole('button', { name: '提交优化需求' });

  await contact.fill('111 2222 333');
  await submit.click();
  await expect(banner).toContainText('请填写正确的联系手机号');
  await contact.fill('111-2222-3333');
  await submit.click();
  await expect(banner).toContainText('请填写联系微信');
  await dialog.getByPlaceholder('请输入微信号').fill('zhangsan_wx');
  await dialog.getByRole('combobox').first().selectOption('targeted');
  await submit.click();
  await expect(banner).toContainText('请填写优化需求');
  const requirement = dialog.getByPlaceholder('请描述目标岗位、当前问题和希望重点优化的内容…');
  await requirement.fill('需'.repeat(1000));
  await requirement.press('End');
  await requirement.pressSequentially('多');
  await expect(dialog.getByText('1000/1000')).toBeVisible();
  await page.screenshot({ path: 'test-results/resume-order-dialog.png' });
  await submit.click();
  await expect(banner).toContainText('提交成功，专业顾问将尽快联系你');
  await expect(dialog).toHaveCount(0);
});
