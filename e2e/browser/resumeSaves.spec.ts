// The resume page when the service is slow: what the user typed, the filled profile and the
// analysis report survive saves, uploads and parses that overlap.
import type { Page } from '@playwright/test';
import { apiSignIn, expect, signIn, test } from './fixtures';
import { makePdf, RESUME_PAGES } from '../../testing/pdfFixture';
import {
  addJob, filePanel, holdRequests, isEditorSave, openResumePage, storedProfile, storedResume, uploadPdf,
} from './resumePage';

const FILLED_TITLE = '高级前端工程师';

test('typing goes on while the first save creates the resume', async ({ page, request, mobile }) => {
  const token = await apiSignIn(request, mobile);
  await addJob(request, token);
  await signIn(page, mobile);
  await openResumePage(page);
  const creating = await holdRequests(page, (r) => r.url().endsWith('/resumes/create-online/'));

  const name = page.getByPlaceholder('请输入姓名');
  await name.pressSequentially('张');
  await expect.poll(creating.held).toBe(1);
  await name.pressSequentially('三丰');
  await creating.release();

  await expect.poll(async () => (await storedResume(request, token))?.id).toBeDefined();
  await expect(page.getByTestId('resume-save-status')).toHaveText(/^已自动保存 \d{2}:\d{2}$/);
  await expect(name).toHaveValue('张三丰');
  await expect(name).toBeFocused();
  await expect.poll(async () => (await storedProfile(request, token))?.name).toBe('张三丰');
  await name.pressSequentially('子');
  await expect.poll(async () => (await storedProfile(request, token))?.name).toBe('张三丰子');
});

test.describe('parse-and-fill against the editor’s saves', () => {
  /** A user with an uploaded PDF on the resume page; the file's profile is still to be filled. */
  async function uploadedResume(page: Page, request: Parameters<typeof apiSignIn>[0], mobile: string) {
    const token = await apiSignIn(request, mobile);
    await addJob(request, token);
    await uploadPdf(request, token, RESUME_PAGES);
    await signIn(page, mobile);
    await openResumePage(page);
    await expect(filePanel(page).getByText('解析状态：已上传，等待解析')).toBeVisible();
    return token;
  }

  const isFillWrite = (r: { method(): string; url(): string; postDataJSON(): unknown }) =>
    r.method() === 'POST' && /\/update-profile\/$/.test(r.url()) && (r.postDataJSON() as { parsed_text?: unknown }).parsed_text !== undefined;

  test('a save still on its way lands before the filled profile', async ({ page, request, mobile }) => {
    const token = await uploadedResume(page, request, mobile);
    const saves = await holdRequests(page, isEditorSave);
    await page.getByPlaceholder('请输入求职岗位').fill('测试岗位');
    await expect.poll(saves.held).toBe(1);

    const fillStored = page.waitForResponse((r) => isFillWrite(r.request()), { timeout: 3000 }).catch(() => null);
    await filePanel(page).getByRole('button', { name: '解析并填充' }).click();
    // The fill waits for the save under way; a fill that does not has stored its profile first.
    await fillStored;
    await saves.release();

    await expect(filePanel(page).getByText('解析状态：解析完成')).toBeVisible();
    await expect(page.getByPlaceholder('请输入求职岗位')).toHaveValue(FILLED_TITLE);
    await expect.poll(async () => (await storedProfile(request, token))?.target_title).toBe(FILLED_TITLE);
    await page.waitForTimeout(1500);
    expect((await storedProfile(request, token))?.target_title).toBe(FILLED_TITLE);
  });

  test('a change pending when the editor is rebuilt does not land over the filled profile', async ({ page, request, mobile }) => {
    const token = await uploadedResume(page, request, mobile);
    let filled = false;
    await page.route('**/api/app/resumes/*/update-profile/', async (route) => {
      if (!isFillWrite(route.request())) return route.fallback();
      const response = await route.fetch();
      filled = true;
      await route.fulfill({ response });
    });
    // The lists reloaded after the fill bring the editor's rebuild; it waits for a change typed just before.
    const reloading = await holdRequests(page, (r) => filled && r.method() === 'GET' && r.url().endsWith('/api/app/resumes/'));
    const saves: string[] = [];
    page.on('request', (r) => {
      if (isEditorSave(r)) saves.push(r.url());
    });

    await filePanel(page).getByRole('button', { name: '解析并填充' }).click();
    await expect.poll(reloading.held).toBe(1);
    await page.getByPlaceholder('请输入求职岗位').fill('测试岗位');
    await reloading.release();

    await expect(filePanel(page).getByText('解析状态：解析完成')).toBeVisible();
    await expect(page.getByPlaceholder('请输入求职岗位')).toHaveValue(FILLED_TITLE);
    await page.waitForTimeout(1500);
    expect(saves).toEqual([]);
    expect((await storedProfile(request, token))?.target_title).toBe(FILLED_TITLE);
  });
});

test('an upload keeps the editor’s saves working and the file waiting for its parse', async ({ page, request, mobile }) => {
  const token = await apiSignIn(request, mobile);
  await addJob(request, token);
  await uploadPdf(request, token, RESUME_PAGES.slice(0, 1), 'first.pdf');
  await signIn(page, mobile);
  await openResumePage(page);
  const panel = filePanel(page);
  const status = page.getByTestId('resume-save-status');

  // An ordinary save does not make the file parsed.
  await page.getByPlaceholder('请输入电子邮箱').fill('first@example.com');
  await expect(status).toHaveText(/^已自动保存 \d{2}:\d{2}$/);
  await expect(panel.getByText('解析状态：已上传，等待解析')).toBeVisible();
  await expect(panel.getByRole('button', { name: '解析并填充' })).toBeVisible();

  const saves = await holdRequests(page, isEditorSave);
  await page.getByPlaceholder('请输入姓名').fill('赵六');
  await expect.poll(saves.held).toBe(1);
  await panel.getByLabel('选择简历文件').setInputFiles({
    name: 'second.pdf', mimeType: 'application/pdf', buffer: await makePdf(RESUME_PAGES.slice(1, 2)),
  });
  await expect(panel.getByRole('heading', { name: 'second.pdf' })).toBeVisible();
  await saves.release();

  await expect(status).toHaveText(/^已自动保存 \d{2}:\d{2}$/);
  expect(await page.getByRole('alert').count()).toBe(0);
  await expect.poll(async () => (await storedProfile(request, token))?.name).toBe('赵六');
  expect(await storedResume(request, token)).toMatchObject({ status: 'uploaded', parsed_data: { email: 'first@example.com' } });
  await expect(panel.getByText('解析状态：已上传，等待解析')).toBeVisible();
});

test('an analysis report that arrives after the user left is not shown on a later visit', async ({ page, request, mobile }) => {
  const token = await apiSignIn(request, mobile);
  await addJob(request, token);
  await request.post('/api/app/resumes/create-online/', {
    headers: { Authorization: `JWT ${token}` },
    data: {
      parsed_data: {
        name: '李四', mobile, email: 'lisi@example.com', gender: '女', birthdate: '1996-03-01',
        target_title: '产品经理', intended_city: '杭州', expected_salary: '20k',
      },
    },
  });
  await signIn(page, mobile);
  await openResumePage(page);
  const analysing = await holdRequests(page, (r) => r.url().endsWith('/resumes/analyze-text/'));
  await page.getByRole('button', { name: /AI 分析简历/ }).click();
  await expect.poll(analysing.held).toBe(1);

  await page.getByRole('navigation', { name: '主导航' }).getByRole('button', { name: '首页' }).click();
  const answered = page.waitForResponse((r) => r.url().endsWith('/resumes/analyze-text/'));
  await analysing.release();
  await answered;
  await openResumePage(page);
  await page.waitForTimeout(500);
  await expect(page.getByRole('dialog')).toHaveCount(0);
});
