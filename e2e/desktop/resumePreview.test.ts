// The preview of an uploaded PDF in the real window: the file's bytes come through the host's
// download command, not through the page's own HTTP client.
import { createServer, request as forward, type IncomingHttpHeaders, type Server } from 'node:http';
import { afterAll, beforeAll, expect, it } from 'vitest';
import { makePdf, RESUME_PAGES } from '../../testing/pdfFixture';
import { startLocalService, type LocalService } from '../../testing/desktop/localService';
import { Driver, freePort, until, type Session } from '../../testing/desktop/webdriver';

const SMS_CODE = '135790';
const MOBILE = '13700001111';

let driver: Driver;
let session: Session | undefined;
let service: LocalService;
let proxy: Server;
let proxyPort: number;
const seen: Array<{ method: string; path: string; headers: IncomingHttpHeaders }> = [];

// Sits in front of the local service and notes who asked for what.
function startProxy(): Promise<void> {
  proxy = createServer((incoming, outgoing) => {
    seen.push({ method: incoming.method ?? '', path: incoming.url ?? '', headers: incoming.headers });
    const upstream = forward(
      { host: '127.0.0.1', port: service.port, path: incoming.url, method: incoming.method, headers: incoming.headers },
      (answer) => {
        outgoing.writeHead(answer.statusCode ?? 502, answer.headers);
        answer.pipe(outgoing);
      },
    );
    upstream.on('error', () => outgoing.destroy());
    incoming.pipe(upstream);
  });
  return new Promise((done) => proxy.listen(proxyPort, '127.0.0.1', done));
}

beforeAll(async () => {
  service = await startLocalService(SMS_CODE);
  proxyPort = await freePort();
  await startProxy();
  driver = await Driver.start();
}, 90_000);

afterAll(async () => {
  await session?.end();
  await driver?.stop();
  await new Promise((done) => proxy?.close(done));
  service?.stop();
});

it('previews every page of an uploaded PDF with the bytes fetched by the host', async () => {
  const { token, user } = await service.signIn(MOBILE);
  const form = new FormData();
  form.append('file', new Blob([new Uint8Array(await makePdf(RESUME_PAGES))], { type: 'application/pdf' }), '桌面简历.pdf');
  form.append('name', '桌面简历.pdf');
  form.append('file_type', 'pdf');
  await service.call('resumes/', form, token);

  session = await driver.session({ QUREL_SERVICE_BASE_URL: `http://127.0.0.1:${proxyPort}/api/app/` });
  const s = session;
  await s.signInWith(token, user);
  const clickButton = (label: string, scope?: string) => s.clickButton(label, scope);
  await until(async () => ((await clickButton('我的简历', "document.querySelector('nav')")) ? true : undefined), 'the navigation', 30_000);
  await until(async () => ((await clickButton('预览')) ? true : undefined), 'the preview button', 30_000);

  const pages = await until(
    async () => {
      const found = await s.execute<Array<{ alt: string; width: number }>>(
        `return [...document.querySelectorAll('[role="dialog"] img')].map((i) => ({ alt: i.alt, width: i.naturalWidth }))`,
      );
      return found.length === 3 && found.every((page) => page.width > 0) ? found : undefined;
    },
    'the rendered pages',
    60_000,
  );
  expect(pages.map((page) => page.alt)).toEqual(['简历第 1 页', '简历第 2 页', '简历第 3 页']);
  expect(pages[0].width).toBe(863);
  expect(await s.execute('return document.querySelector(\'[role="dialog"] h2\').textContent')).toBe('桌面简历.pdf');

  const fileGets = seen.filter((entry) => entry.method === 'GET' && !entry.path.startsWith('/api/'));
  expect(fileGets.length).toBeGreaterThan(0);
  for (const entry of fileGets) {
    expect(entry.headers.origin).toBeUndefined();
    expect(entry.headers.authorization).toBeUndefined();
    expect(String(entry.headers['user-agent'] ?? '')).not.toContain('AppleWebKit');
  }
}, 180_000);

it('fills the online editor from the uploaded PDF, its text read in the window', async () => {
  const s = session!;
  await s.click('[role="dialog"] button[aria-label="关闭"]');
  await until(async () => ((await s.clickButton('从已上传简历 AI 填充')) ? true : undefined), 'the fill button', 30_000);
  const outcome = await until(
    async () => {
      const seen = await s.execute<{ name: string; banner: string | null }>(
        `return { name: document.querySelector('input[placeholder="请输入姓名"]').value,
                  banner: document.querySelector('.message-banner')?.textContent ?? null }`,
      );
      return seen.name || seen.banner ? seen : undefined;
    },
    'the filled profile',
    60_000,
  );
  expect(outcome).toEqual({ name: '张三', banner: null });
}, 120_000);
