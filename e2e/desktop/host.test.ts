import { spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync } from 'node:fs';
import { createServer, type Server } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';
import { Driver, HOST, ROOT, Session, WebDriverError, freePort, until } from '../../testing/desktop/webdriver';

let driver: Driver;
let session: Session | undefined;

beforeAll(async () => {
  driver = await Driver.start();
});
afterAll(async () => {
  await driver?.stop();
});
afterEach(async () => {
  await session?.end();
  session = undefined;
});

async function open(env: Record<string, string> = {}): Promise<Session> {
  session = await driver.session(env);
  await until(async () => ((await session!.execute<string>('return document.readyState')) === 'complete' ? true : undefined), 'the page');
  return session;
}

describe('the main window', () => {
  it('shows the embedded page from qurel://localhost in hosted mode at 1200 x 760', async () => {
    const s = await open();
    expect(await s.url()).toBe('qurel://localhost/index.html');
    expect(await s.title()).toBe('知行岛');
    const page = await s.execute<{ hosted: boolean; frozen: boolean; width: number; height: number; lang: string }>(
      `return { hosted: typeof window.__QUREL_BRIDGE__ === 'object', frozen: Object.isFrozen(window.__QUREL_BRIDGE__),
                width: innerWidth, height: innerHeight, lang: document.documentElement.lang }`,
    );
    expect(page).toEqual({ hosted: true, frozen: true, width: 1200, height: 760, lang: 'zh-CN' });
    expect(await s.windowRect()).toMatchObject({ width: 1200, height: 760 });
    expect(await s.invoke('window.title')).toEqual({ ok: true, value: '知行岛' });
  });

  it('cannot be made smaller than 900 x 560', async () => {
    const s = await open();
    await s.setWindowRect({ width: 500, height: 300 });
    expect(await s.windowRect()).toMatchObject({ width: 900, height: 560 });
    expect(await s.execute('return [innerWidth, innerHeight]')).toEqual([900, 560]);
  });

  it('serves the same logo bytes at every logo path and 404 for anything outside the table', async () => {
    const s = await open();
    const answers = await s.executeAsync<Array<[number, string, number]>>(
      `const done = arguments[0];
       Promise.all(['/logo.png', '/app-icon.png', '/missing.js', '/%2e%2e/%2e%2e/etc/passwd', '/index.html%00', '/index.html/']
         .map(async (path) => { const r = await fetch(path); const b = new Uint8Array(await r.arrayBuffer());
           return [r.status, r.headers.get('content-type'), b.reduce((a, x) => (a * 31 + x) >>> 0, 0)]; }))
         .then(done, (e) => done(String(e)));`,
    );
    expect(answers[0].slice(0, 2)).toEqual([200, 'image/png']);
    expect(answers[1]).toEqual(answers[0]);
    expect(answers.slice(2).map((a) => a[0])).toEqual([404, 404, 404, 404]);
  });
});

const FILE = Buffer.from(Array.from({ length: 1000 }, (_, i) => (i * 131) & 0xff));

describe('the service base URL and remote files', () => {
  let server: Server;
  let port: number;
  beforeAll(async () => {
    port = await freePort();
    server = createServer((request, response) => {
      if (request.url === '/resume.pdf') {
        response.setHeader('content-type', 'application/pdf');
        return response.end(FILE);
      }
      if (request.url === '/gone.pdf') {
        response.statusCode = 404;
        return response.end();
      }
      response.setHeader('access-control-allow-origin', request.headers.origin ?? '*');
      response.setHeader('content-type', 'application/json');
      response.end(JSON.stringify({ code: 2000, msg: 'ok', data: { origin: request.headers.origin ?? null } }));
    });
    await new Promise<void>((done) => server.listen(port, '127.0.0.1', done));
  });
  afterAll(() => new Promise<void>((done) => server.close(() => done())));

  it('is injected before the page runs, and the page can call the local service across origins', async () => {
    const base = `http://127.0.0.1:${port}/api/app/`;
    const s = await open({ QUREL_SERVICE_BASE_URL: base });
    expect(await s.execute('return window.__QUREL_SERVICE_BASE_URL__')).toBe(base);
    const answer = await s.executeAsync(
      `const done = arguments[1];
       fetch(arguments[0] + 'quota/').then((r) => r.json()).then(done, (e) => done(String(e)));`,
      base,
    );
    expect(answer).toEqual({ code: 2000, msg: 'ok', data: { origin: 'qurel://localhost' } });
  });

  it('downloads a remote file through the host as one Base64 text, or refuses with the command message', async () => {
    const s = await open();
    const file = await s.invoke('download_remote_file', { url: `http://127.0.0.1:${port}/resume.pdf` });
    expect(file.ok).toBe(true);
    expect(typeof file.value).toBe('string');
    expect(Buffer.from(file.value as string, 'base64').equals(FILE)).toBe(true);
    expect(await s.invoke('download_remote_file', { url: `http://127.0.0.1:${port}/gone.pdf` })).toEqual({
      ok: false,
      error: '简历文件服务返回 404 Not Found',
    });
  });

  it.each(['http://example.com/api/app/', 'ftp://127.0.0.1/', 'http://10.0.0.1:8780/'])(
    'stops the start for %s with status 101',
    (url) => {
      const run = spawnSync(HOST, [], { env: { ...process.env, QUREL_SERVICE_BASE_URL: url }, encoding: 'utf8' });
      expect(run.status).toBe(101);
      expect(run.stderr.startsWith('启动知行岛失败: ')).toBe(true);
      expect(run.stderr).toContain('QUREL_SERVICE_BASE_URL');
    },
  );
});

describe('the bridge', () => {
  it('refuses what the permission list does not grant and what it does not know', async () => {
    const s = await open();
    const title = await s.invoke('window.set_title', { title: '别的标题' });
    expect(title.ok).toBe(false);
    expect(String(title.error)).toContain('not allowed');
    expect(await s.invoke('window.title')).toEqual({ ok: true, value: '知行岛' });
    expect(String((await s.invoke('window.fly_away')).error)).toContain('not found');
    const download = await s.invoke('download_remote_file', { url: 42 });
    expect(download.ok).toBe(false);
    expect(String(download.error)).toContain('`url`');
    const huge = await s.executeAsync<{ ok: boolean; error?: string }>(
      `const done = arguments[0];
       window.__QUREL_BRIDGE__.invoke('window.title', { pad: 'x'.repeat(2 * 1024 * 1024) })
         .then(() => done({ ok: true }), (error) => done({ ok: false, error }));`,
    );
    expect(huge).toEqual({ ok: false, error: 'bridge message too large' });
  });

  it('answers confirm() with OK and with Cancel through a dialog that blocks the page', async () => {
    const s = await open();
    for (const [answer, expected] of [
      [() => s.acceptAlert(), true],
      [() => s.dismissAlert(), false],
    ] as const) {
      await s.execute(`window.__answer = undefined;
        setTimeout(() => { window.__answer = confirm('确定删除该记录吗？'); }, 0);`);
      expect(await until(() => s.alertText(), 'the confirmation dialog')).toBe('确定删除该记录吗？');
      await answer();
      expect(await until(() => s.execute<boolean | null>('return window.__answer ?? null').then((v) => (v === null ? undefined : v)), 'the answer')).toBe(expected);
    }
  });
});

describe('the close-request protocol', () => {
  // Signed out, the interface holds no close subscription: only a signed-in user has an interview to guard.
  // Its own subscriber is covered where a user signs in.
  const holdsSubscription = (s: Session) =>
    s.executeAsync<boolean>(`const done = arguments[0];
      Promise.all(Array.from({ length: 50 }, (_, i) => window.__QUREL_BRIDGE__.invoke('event.unlisten', { id: i + 1 })))
        .then((removed) => done(removed.includes(true)), () => done(true));`);
  const openLogin = async () => {
    const s = await open();
    await until(async () => ((await s.execute<boolean>("return document.querySelector('.login-card') !== null")) ? true : undefined), 'the login window');
    return s;
  };

  it('destroys the window at once without a subscription, and the process ends with 0', async () => {
    const s = await openLogin();
    expect(await holdsSubscription(s)).toBe(false);
    await s.invoke('window.close').catch(() => undefined);
    expect(await s.exitStatus()).toBe(0);
  });

  it('keeps the window while a subscriber holds back; the next close request ends it', async () => {
    const s = await openLogin();
    await s.executeAsync(`const done = arguments[0];
      window.__requests = 0;
      window.__QUREL_BRIDGE__.listen('window.close_requested', () => {
        window.__requests += 1;
        if (window.__requests > 1) window.__QUREL_BRIDGE__.invoke('window.destroy');
      }).then(() => done(true));`);
    await s.invoke('window.close');
    expect(await until(() => s.execute<number>('return window.__requests || undefined'), 'the close request')).toBe(1);
    expect(await s.invoke('window.is_visible')).toEqual({ ok: true, value: true });
    await s.invoke('window.close').catch(() => undefined);
    expect(await s.exitStatus()).toBe(0);
  });
});

describe('persistent storage', () => {
  // WebDriver sessions are ephemeral by design, so the restart is observed through the shell's own storage
  // set-up (the same web context code the host uses) started twice as plain processes on one data directory.
  const probe = join(ROOT, 'build/cmake/tools/qurel-storage-probe');

  it('keeps localStorage across a restart and starts with an empty sessionStorage', () => {
    const data = mkdtempSync(join(tmpdir(), 'qurel-data-'));
    const env = { ...process.env, XDG_DATA_HOME: data, XDG_CACHE_HOME: join(data, 'cache') };
    const first = spawnSync(
      probe,
      [`localStorage.setItem('qurel.e2e', '知行岛'); sessionStorage.setItem('qurel.e2e', 'tab'); location.protocol`],
      { env, encoding: 'utf8', timeout: 30_000 },
    );
    expect(first.stdout.trim()).toBe('qurel:');
    const second = spawnSync(
      probe,
      [`JSON.stringify([localStorage.getItem('qurel.e2e'), sessionStorage.getItem('qurel.e2e')])`],
      { env, encoding: 'utf8', timeout: 30_000 },
    );
    expect(JSON.parse(second.stdout)).toEqual(['知行岛', null]);
    expect(existsSync(join(data, 'qurel-interview-assistant/webview'))).toBe(true);
  });

  it('is where the host keeps its page storage', async () => {
    const data = mkdtempSync(join(tmpdir(), 'qurel-data-'));
    const env = { ...process.env, XDG_DATA_HOME: data, XDG_CACHE_HOME: join(data, 'cache') };
    const run = spawnSync(HOST, [], { env, timeout: 4_000 });
    expect(run.signal).toBe('SIGTERM');
    expect(existsSync(join(data, 'qurel-interview-assistant/webview'))).toBe(true);
  });
});

export { WebDriverError };
