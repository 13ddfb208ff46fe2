// Resume PDF reading in real Chromium with real PDFs, on a bare page of the interface's sources.
import { fileURLToPath } from 'node:url';
import { createServer, type ViteDevServer } from 'vite';
import { expect, test } from '@playwright/test';
import type { Page } from '@playwright/test';
import { HARNESS_PATH } from '../../testing/harness/location';
import { makePdf, numberedPage, RESUME_PAGES } from '../../testing/pdfFixture';

let server: ViteDevServer;
let origin = '';
let served: Buffer;

test.beforeAll(async () => {
  served = await makePdf(RESUME_PAGES);
  server = await createServer({
    configFile: fileURLToPath(new URL('../../interface/vite.config.ts', import.meta.url)),
    server: { port: 0, host: '127.0.0.1' },
    logLevel: 'error',
    plugins: [
      {
        name: 'resume-file-server',
        configureServer(dev) {
          dev.middlewares.use('/test-files/', (req, res) => {
            if (req.url === '/resume.pdf') {
              res.setHeader('Content-Type', 'application/pdf');
              res.end(served);
            } else {
              res.statusCode = 404;
              res.end();
            }
          });
        },
      },
    ],
  });
  await server.listen();
  origin = new URL(server.resolvedUrls?.local[0] ?? '').origin;
});

test.afterAll(async () => {
  await server?.close();
});

async function openHarness(page: Page) {
  await page.goto(`${origin}${HARNESS_PATH}`);
  await page.waitForFunction(() => typeof window.resumeFiles === 'object');
}

const base64 = (bytes: Buffer) => bytes.toString('base64');

test('reads the Chinese text of every page in order', async ({ page }) => {
  await openHarness(page);
  const result = await page.evaluate((data) => window.resumeFiles.text(data), base64(served));
  expect(result.ok).toBe(true);
  if (!result.ok) return;
  const pages = result.value.split('\n');
  expect(pages).toHaveLength(3);
  expect(pages[0]).toContain('张三');
  expect(pages[0]).toContain('13800138000');
  expect(pages[1]).toContain('字节跳动');
  expect(pages[2]).toContain('低代码搭建平台');
});

test('reads text from the first 30 pages and renders all 45', async ({ page }) => {
  test.setTimeout(120_000);
  const long = await makePdf(Array.from({ length: 45 }, (_, index) => numberedPage(index + 1)));
  await openHarness(page);
  const text = await page.evaluate((data) => window.resumeFiles.text(data), base64(long));
  expect(text.ok).toBe(true);
  if (!text.ok) return;
  const pages = text.value.split('\n');
  expect(pages).toHaveLength(30);
  expect(pages[29]).toContain('第 30 页');
  expect(text.value).not.toContain('第 31 页');

  const images = await page.evaluate((data) => window.resumeFiles.images(data), base64(long));
  expect(images.ok).toBe(true);
  if (!images.ok) return;
  expect(images.value).toHaveLength(45);
  for (const image of images.value) expect(image.startsWith('data:image/jpeg;base64,')).toBe(true);
});

test('renders pages at scale 1.45 as JPEG', async ({ page }) => {
  await openHarness(page);
  const images = await page.evaluate((data) => window.resumeFiles.images(data), base64(served));
  expect(images.ok).toBe(true);
  if (!images.ok) return;
  expect(images.value).toHaveLength(3);
  const size = await page.evaluate(async (src) => {
    const image = new Image();
    image.src = src;
    await image.decode();
    return { width: image.naturalWidth, height: image.naturalHeight };
  }, images.value[0]);
  // A4 is 595.28 x 841.89 points.
  expect(size).toEqual({ width: Math.floor(595.28 * 1.45), height: Math.floor(841.89 * 1.45) });
});

test('one worker serves every document read', async ({ page }) => {
  const workers: string[] = [];
  page.on('worker', (worker) => workers.push(worker.url()));
  await openHarness(page);
  const data = base64(served);
  expect((await page.evaluate((pdf) => window.resumeFiles.text(pdf), data)).ok).toBe(true);
  expect((await page.evaluate((pdf) => window.resumeFiles.images(pdf), data)).ok).toBe(true);
  expect((await page.evaluate((pdf) => window.resumeFiles.text(pdf), data)).ok).toBe(true);
  expect(workers).toHaveLength(1);
});

test('a page without a text layer gives blank text', async ({ page }) => {
  const scanned = await makePdf(['', '']);
  await openHarness(page);
  const result = await page.evaluate((data) => window.resumeFiles.text(data), base64(scanned));
  expect(result).toEqual({ ok: true, value: '\n' });
});

test.describe('unreadable files', () => {
  test.beforeEach(({ page }) => openHarness(page));

  test('a corrupt PDF', async ({ page }) => {
    const corrupt = Buffer.concat([Buffer.from('%PDF-1.7\n'), Buffer.alloc(2000, 0x41)]);
    const result = await page.evaluate((data) => window.resumeFiles.text(data), base64(corrupt));
    expect(result).toEqual({ ok: false, message: 'PDF 文件已损坏，无法读取' });
  });

  test('an encrypted PDF', async ({ page }) => {
    const locked = await makePdf(RESUME_PAGES.slice(0, 1), { userPassword: 'secret' });
    const result = await page.evaluate((data) => window.resumeFiles.images(data), base64(locked));
    expect(result).toEqual({ ok: false, message: 'PDF 文件已加密，无法读取' });
  });
});

test.describe('loading file bytes in browser mode', () => {
  test.beforeEach(({ page }) => openHarness(page));

  test('a served file', async ({ page }) => {
    const result = await page.evaluate((address) => window.resumeFiles.load(address), `${origin}/test-files/resume.pdf`);
    expect(result).toEqual({ ok: true, value: served.length });
  });

  test('a file that is gone', async ({ page }) => {
    const result = await page.evaluate((address) => window.resumeFiles.load(address), `${origin}/test-files/gone.pdf`);
    expect(result).toEqual({ ok: false, message: '无法加载简历文件：HTTP 404' });
  });

  test('a server that is not reachable', async ({ page }) => {
    const result = await page.evaluate((address) => window.resumeFiles.load(address), 'http://127.0.0.1:9/a.pdf');
    expect(result.ok).toBe(false);
    if (!result.ok) expect(result.message).toMatch(/^无法加载简历文件：.+/);
  });
});
