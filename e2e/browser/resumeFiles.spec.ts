import type { Page } from '@playwright/test';
import { api, apiSignIn, expect, signIn, test } from './fixtures';
import { makePdf, RESUME_PAGES } from '../../testing/pdfFixture';

const PNG_LOGO = 'interface/assets/logo-notext.png';

function nav(page: Page, label: string) {
  return page.getByRole('navigation', { name: '主导航' }).getByRole('button', { name: label });
}

function filePanel(page: Page) {
  return page.getByRole('region', { name: '简历文件' });
}

async function pick(page: Page, name: string, buffer: Buffer, mimeType = 'application/octet-stream') {
  await filePanel(page).getByLabel('选择简历文件').setInputFiles({ name, mimeType, buffer });
}

// Banner texts as they appear: a 20 MB file can take longer to hand over than the banner stays.
async function recordBanners(page: Page) {
  await page.addInitScript(() => {
    const seen: string[] = [];
    (window as unknown as { bannerTexts: string[] }).bannerTexts = seen;
    new MutationObserver(() => {
      for (const alert of document.querySelectorAll('[role="alert"]')) {
        const text = alert.textContent ?? '';
        if (text && !seen.includes(text)) seen.push(text);
      }
    }).observe(document, { subtree: true, childList: true, characterData: true });
  });
}

const bannerTexts = (page: Page) => page.evaluate(() => (window as unknown as { bannerTexts: string[] }).bannerTexts);

async function openResumePage(page: Page, mobile: string) {
  await signIn(page, mobile);
  await nav(page, '我的简历').click();
  await expect(filePanel(page)).toBeVisible();
}

test('refuses files by size, extension and content, and takes the same file again', async ({ page, mobile }) => {
  const uploads: string[] = [];
  page.on('request', (r) => {
    if (r.method() === 'POST' && /\/api\/app\/resumes\/$/.test(r.url())) uploads.push(r.url());
  });
  await recordBanners(page);
  await openResumePage(page, mobile);
  const panel = filePanel(page);
  await expect(panel.getByRole('heading', { name: '现有简历文件' })).toBeVisible();
  await expect(panel.getByText('支持 PDF、PNG、JPG，最大 20MB')).toBeVisible();
  await expect(panel.getByRole('button', { name: '预览' })).toHaveCount(0);
  await page.screenshot({ path: 'test-results/screens/resume-files-empty.png' });

  const pdf = await makePdf(RESUME_PAGES.slice(0, 1));
  const cases: Array<[string, Buffer, string]> = [
    ['photo.jpeg', Buffer.from([0xff, 0xd8, 0xff, 0xe0]), '文件格式不支持，只能上传 PDF、PNG、JPG'],
    ['resume', pdf, '文件格式不支持，只能上传 PDF、PNG、JPG'],
    ['photo.jpg', Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]), '文件内容与扩展名不一致，请选择真实的 PDF、PNG 或 JPG 文件'],
    ['empty.pdf', Buffer.alloc(0), '文件内容与扩展名不一致，请选择真实的 PDF、PNG 或 JPG 文件'],
    ['big.pdf', Buffer.concat([pdf, Buffer.alloc(20 * 1024 * 1024 + 1 - pdf.length)]), '简历文件不能超过 20MB'],
  ];
  for (const [name, bytes, message] of cases) {
    await page.evaluate(() => (window as unknown as { bannerTexts: string[] }).bannerTexts.splice(0));
    await pick(page, name, bytes);
    await expect.poll(async () => (await bannerTexts(page)).some((text) => text.includes(message)), { message: name }).toBe(true);
    await expect(filePanel(page).getByLabel('选择简历文件')).toHaveValue('');
  }
  await page.evaluate(() => (window as unknown as { bannerTexts: string[] }).bannerTexts.splice(0));
  await pick(page, 'photo.jpeg', Buffer.from([0xff, 0xd8, 0xff, 0xe0]));
  await expect.poll(async () => (await bannerTexts(page)).join('|')).toContain('文件格式不支持，只能上传 PDF、PNG、JPG');
  expect(uploads).toEqual([]);
  await expect(panel.getByRole('heading', { name: '现有简历文件' })).toBeVisible();
});

test('uploads a Chinese PDF, previews every page and fills the online resume', async ({ page, mobile }) => {
  test.setTimeout(180_000);
  const pdf = await makePdf(RESUME_PAGES);
  await openResumePage(page, mobile);
  await pick(page, '张三的简历.PDF', pdf, 'application/pdf');
  const panel = filePanel(page);
  await expect(panel.getByRole('heading', { name: '张三的简历.PDF' })).toBeVisible();
  await expect(panel.getByText('解析状态：已上传，等待解析')).toBeVisible();
  await expect(panel.getByRole('button', { name: '替换文件' })).toBeVisible();
  await page.screenshot({ path: 'test-results/screens/resume-files-uploaded.png' });

  await panel.getByRole('button', { name: '预览' }).click();
  const preview = page.getByRole('dialog');
  await expect(preview.getByRole('heading', { name: '张三的简历.PDF' })).toBeVisible();
  const pages = preview.getByRole('img', { name: /^简历第 \d 页$/ });
  await expect(pages).toHaveCount(3, { timeout: 60_000 });
  await expect(preview.getByRole('img', { name: '简历第 3 页' })).toBeVisible();
  const widths = await pages.evaluateAll((images) => images.map((image) => (image as HTMLImageElement).naturalWidth));
  expect(widths).toEqual([863, 863, 863]);
  await page.screenshot({ path: 'test-results/screens/resume-files-preview.png' });
  await preview.getByRole('button', { name: '关闭' }).click();
  await expect(page.getByRole('dialog')).toHaveCount(0);

  await panel.getByRole('button', { name: '解析并填充' }).click();
  await expect(panel.getByText('解析状态：解析完成')).toBeVisible();
  await expect(panel.getByRole('button', { name: '解析并填充' })).toHaveCount(0);
  await expect(page.getByLabel('姓名')).toHaveValue('张三');
  await expect(page.getByLabel('电子邮箱')).toHaveValue('zhangsan@example.com');
  await page.screenshot({ path: 'test-results/screens/resume-files-filled.png', fullPage: true });
});

test('the same file previewed again shows its pages, a replacement file shows its own', async ({ page, mobile }) => {
  await openResumePage(page, mobile);
  const panel = filePanel(page);
  const previewPages = async (count: number) => {
    await panel.getByRole('button', { name: '预览' }).click();
    await expect(page.getByRole('dialog').getByRole('img', { name: /^简历第 \d 页$/ })).toHaveCount(count, { timeout: 60_000 });
    await page.getByRole('dialog').getByRole('button', { name: '关闭' }).click();
    await expect(page.getByRole('dialog')).toHaveCount(0);
  };

  await pick(page, 'resume.pdf', await makePdf(RESUME_PAGES), 'application/pdf');
  await expect(panel.getByRole('heading', { name: 'resume.pdf' })).toBeVisible();
  await previewPages(3);
  await previewPages(3);

  // Same name, other bytes: the pages drawn for the first file must not be shown for it.
  await pick(page, 'resume.pdf', await makePdf(RESUME_PAGES.slice(0, 1)), 'application/pdf');
  await expect(panel.getByText('解析状态：已上传，等待解析')).toBeVisible();
  await previewPages(1);
});

test('a PDF without a text layer is read in the page and refused', async ({ page, mobile }) => {
  test.setTimeout(180_000);
  const fileRequests: string[] = [];
  page.on('request', (r) => {
    if (r.method() === 'GET' && !r.url().includes('/api/app/') && /\/[^/]+$/.test(new URL(r.url()).pathname) && !r.url().includes('/assets/'))
      fileRequests.push(r.url());
  });
  await openResumePage(page, mobile);
  await pick(page, 'scan.pdf', await makePdf(['', '']), 'application/pdf');
  const panel = filePanel(page);
  await expect(panel.getByText('解析状态：已上传，等待解析')).toBeVisible();
  await panel.getByRole('button', { name: '解析并填充' }).click();
  await expect(page.getByRole('alert')).toContainText('解析并填充失败：PDF 中没有读取到足够文字，可能是扫描版文件', { timeout: 60_000 });
  await expect(panel.getByText('解析状态：已上传，等待解析')).toBeVisible();
  await expect(panel.getByRole('button', { name: '解析并填充' })).toBeEnabled();
  expect(fileRequests.length).toBeGreaterThan(0);
});

test('an image resume is previewed as an image and waits for OCR', async ({ page, mobile }) => {
  await openResumePage(page, mobile);
  await filePanel(page).getByLabel('选择简历文件').setInputFiles(PNG_LOGO);
  const panel = filePanel(page);
  await expect(panel.getByRole('heading', { name: 'logo-notext.png' })).toBeVisible();
  await panel.getByRole('button', { name: '预览' }).click();
  const image = page.getByRole('dialog').getByRole('img', { name: '简历预览' });
  await expect(image).toBeVisible();
  expect(await image.evaluate((node) => (node as HTMLImageElement).naturalWidth)).toBeGreaterThan(0);
  await expect(page.getByText('图片加载失败，请检查文件是否仍然存在')).toHaveCount(0);
  await page.getByRole('dialog').getByRole('button', { name: '关闭' }).click();

  await panel.getByRole('button', { name: '解析并填充' }).click();
  await expect(page.getByRole('alert')).toContainText('解析并填充失败：PNG/JPG 图片需要 OCR 服务识别，当前文件尚未返回有效文字');
});

test('a resume written only online has no file to preview', async ({ page, request, mobile }) => {
  const token = await apiSignIn(request, mobile);
  await api(request, token, 'POST', 'resumes/create-online/', { parsed_data: { name: '李四' } });
  await openResumePage(page, mobile);
  await expect(filePanel(page).getByRole('button', { name: '预览' })).toBeDisabled();
  await expect(filePanel(page).getByText('解析状态：解析完成')).toBeVisible();
});
