// The preview of an uploaded PDF in the real window: the file's bytes come through the host's
// download command, not through the page's own HTTP client.
import { spawn, type ChildProcess } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { createServer, request as forward, type IncomingHttpHeaders, type Server } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, expect, it } from 'vitest';
import { makePdf, RESUME_PAGES } from '../browser/pdfFixture';
import { Driver, ROOT, freePort, until, type Session } from './webdriver';

const SMS_CODE = '135790';
const MOBILE = '13700001111';

let driver: Driver;
let session: Session | undefined;
let service: ChildProcess;
let proxy: Server;
let dataDir: string;
let servicePort: number;
let proxyPort: number;
const seen: Array<{ method: string; path: string; headers: IncomingHttpHeaders }> = [];

// Sits in front of the local service and notes who asked for what.
function startProxy(): Promise<void> {
  proxy = createServer((incoming, outgoing) => {
    seen.push({ method: incoming.method ?? '', path: incoming.url ?? '', headers: incoming.headers });
    const upstream = forward(
      { host: '127.0.0.1', port: servicePort, path: incoming.url, method: incoming.method, headers: incoming.headers },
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

async function call<T>(path: string, init: RequestInit & { token?: string } = {}): Promise<T> {
  const headers = new Headers(init.headers);
  if (init.token) headers.set('Authorization', `JWT ${init.token}`);
  if (typeof init.body === 'string') headers.set('Content-Type', 'application/json');
  const answer = (await (await fetch(`http://127.0.0.1:${servicePort}/api/app/${path}`, { ...init, headers })).json()) as {
    code: number;
    msg: string;
    data: T;
  };
  if (answer.code !== 2000) throw new Error(`${path}: ${answer.msg}`);
  return answer.data;
}

beforeAll(async () => {
  dataDir = mkdtempSync(join(tmpdir(), 'qurel-service-'));
  [servicePort, proxyPort] = [await freePort(), await freePort()];
  service = spawn('npx', ['tsx', 'local-service/src/main.ts'], {
    cwd: ROOT,
    env: { ...process.env, LOCAL_SERVICE_PORT: String(servicePort), LOCAL_SERVICE_DATA: dataDir, LOCAL_SERVICE_SMS_CODE: SMS_CODE },
    stdio: 'ignore',
    // Its own process group, so that the whole service (npx, tsx, node) ends with the test.
    detached: true,
  });
  await until(async () => ((await fetch(`http://127.0.0.1:${servicePort}/`).catch(() => null))?.ok ? true : undefined), 'the local service', 60_000);
  await startProxy();
  driver = await Driver.start();
}, 90_000);

afterAll(async () => {
  await session?.end();
  await driver?.stop();
  await new Promise((done) => proxy?.close(done));
  if (service?.pid) process.kill(-service.pid, 'SIGTERM');
  rmSync(dataDir, { recursive: true, force: true });
});

it('previews every page of an uploaded PDF with the bytes fetched by the host', async () => {
  await call('send_phone_sms_code/', { method: 'POST', body: JSON.stringify({ mobile: MOBILE }) });
  const login = await call<{ token?: { access?: string }; [key: string]: unknown }>('phone_login/', {
    method: 'POST',
    body: JSON.stringify({ mobile: MOBILE, sms_code: SMS_CODE }),
  });
  const token = login.token?.access ?? '';
  const { token: _token, access: _access, ...user } = login;
  const form = new FormData();
  form.append('file', new Blob([new Uint8Array(await makePdf(RESUME_PAGES))], { type: 'application/pdf' }), '桌面简历.pdf');
  form.append('name', '桌面简历.pdf');
  form.append('file_type', 'pdf');
  await call('resumes/', { method: 'POST', body: form, token });

  session = await driver.session({ QUREL_SERVICE_BASE_URL: `http://127.0.0.1:${proxyPort}/api/app/` });
  const s = session;
  await until(async () => ((await s.execute<string>('return document.readyState')) === 'complete' ? true : undefined), 'the page');
  await s.execute(
    `localStorage.setItem('qurel.desktop.accessToken', arguments[0]);
     localStorage.setItem('qurel.desktop.user', arguments[1]);
     location.reload();`,
    token,
    JSON.stringify(user),
  );
  const clickButton = (label: string, scope = 'document') =>
    s.execute<boolean>(
      `const scope = ${scope};
       const button = scope && [...scope.querySelectorAll('button')].find((b) => b.textContent.trim() === arguments[0] && !b.disabled);
       if (button) button.click();
       return Boolean(button);`,
      label,
    );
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
