// The desktop app as a package installs it, inside a clean Debian system (scripts/package-system-test.sh
// makes that system, installs both packages and starts the packaged service the way its unit does).
import { execFileSync, spawn } from 'node:child_process';
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, expect, it } from 'vitest';
import { signInThroughWindow } from '../../testing/desktop/signIn';
import { Driver, freePort, until, type Session } from '../../testing/desktop/webdriver';

const SYSTEM = process.env.QUREL_INSTALLED_ROOT ?? '';
const SERVICE = process.env.QUREL_INSTALLED_SERVICE ?? '';
const SMS_CODE = process.env.QUREL_INSTALLED_SMS_CODE ?? '';
const EXECUTABLE = '/usr/bin/qurel-interview-assistant';
const SECOND_START_MS = 20_000;

let driver: Driver | undefined;
let session: Session | undefined;

beforeAll(async () => {
  if (!SYSTEM || !SERVICE || !SMS_CODE) throw new Error('run by scripts/package-system-test.sh');
  driver = await Driver.start();
}, 60_000);

afterAll(async () => {
  await session?.end();
  await driver?.stop();
});

const loginWindow = (s: Session) =>
  until(async () => ((await s.execute<number>("return document.querySelectorAll('input').length")) >= 2 ? true : undefined), 'the login window', 30_000);

const x = (command: string, ...args: string[]) => execFileSync(command, args, { encoding: 'utf8', timeout: 10_000 }).trim();

/** The application's windows on screen, by their title. */
const appWindows = () =>
  x('xdotool', 'search', '--onlyvisible', '--name', '^知行岛$')
    .split('\n')
    .filter(Boolean)
    .map(Number);

const rootWindow = () => Number(/Window id: (0x[0-9a-f]+)/.exec(x('xwininfo', '-root'))![1]);

/** The top-level window that holds the keyboard focus (the focus may sit on one of its children). */
function focusedTopLevel(): number {
  const root = rootWindow();
  let window = Number(x('xdotool', 'getwindowfocus'));
  for (;;) {
    const parent = Number(/Parent window id: (0x[0-9a-f]+)/.exec(x('xwininfo', '-tree', '-id', String(window)))![1]);
    if (parent === root || parent === 0) return window;
    window = parent;
  }
}

/** The value of a key in the installed desktop entry. */
function desktopEntry(key: string): string {
  const dir = join(SYSTEM, 'usr/share/applications');
  const file = readdirSync(dir).find((name) => name.endsWith('.desktop'))!;
  return new RegExp(`^${key}=(.*)$`, 'm').exec(readFileSync(join(dir, file), 'utf8'))![1];
}

it('says on its login window that no service answers, when none does', async () => {
  const base = `http://127.0.0.1:${await freePort()}/api/app/`;
  const s = (session = await driver!.session({ QUREL_SERVICE_BASE_URL: base }, EXECUTABLE));
  await loginWindow(s);
  await s.type('input[placeholder="请输入手机号"]', '13912345678');
  await s.click('.login-code-button');
  const error = await until(async () => (await s.execute<string | null>("return document.querySelector('.login-error')?.textContent ?? null")) ?? undefined, 'the failure to show');
  expect(error).toBe(`无法连接后端服务（${base}），请确认服务已启动`);

  await s.invoke('window.close').catch(() => undefined);
  expect(await s.exitStatus()).toBe(0);
});

it('signs in through the installed window, which the desktop entry names, and a second start raises it', async () => {
  const s = (session = await driver!.session({ QUREL_SERVICE_BASE_URL: SERVICE }, EXECUTABLE));
  await loginWindow(s);
  const entries = await signInThroughWindow(s, '13912345679', SMS_CODE);
  expect(entries).toContain('岗位管理');

  const [window, ...others] = appWindows();
  expect(others).toEqual([]);
  // The dock groups the window under the menu's entry by this class.
  expect(x('xprop', '-id', String(window), 'WM_CLASS')).toMatch(new RegExp(`, "${desktopEntry('StartupWMClass')}"$`));

  // Focus elsewhere (the root window), then start the app again as the menu would.
  x('xdotool', 'windowfocus', '--sync', String(rootWindow()));
  expect(focusedTopLevel()).not.toBe(window);
  const second = spawn('chroot', [SYSTEM, EXECUTABLE], { stdio: ['ignore', 'ignore', 'pipe'] });
  let stderr = '';
  second.stderr.on('data', (chunk) => (stderr += chunk));
  const status = await until(async () => second.exitCode ?? undefined, 'the second start to hand over and leave', SECOND_START_MS).catch((error: unknown) => {
    second.kill('SIGKILL');
    throw error;
  });
  expect(status, stderr).toBe(0);
  await until(async () => (focusedTopLevel() === window ? true : undefined), 'the first window to take the focus');
  expect(appWindows()).toEqual([window]);

  await s.invoke('window.close').catch(() => undefined);
  expect(await s.exitStatus()).toBe(0);
}, 150_000);
