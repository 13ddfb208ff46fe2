// The page's web process dies (a crash, or the system ends it for memory): the host loads the app page
// again, tells the user so, and the window's close request works on the new page.
import { execFileSync } from 'node:child_process';
import { randomUUID } from 'node:crypto';
import { afterAll, expect, it } from 'vitest';
import { TAG, descendants, environmentOf, hostPid } from '../../testing/desktop/processes';
import { Driver, until, type Session } from '../../testing/desktop/webdriver';

const drivers: Driver[] = [];
afterAll(async () => {
  for (const driver of drivers) await driver.stop();
});

const loginWindow = (s: Session) =>
  until(
    async () => ((await s.execute<boolean>('return Boolean(document.querySelector(\'input[placeholder="请输入手机号"]\'))')) ? true : undefined),
    'the login window',
    30_000,
  );

// The X windows at the top level named like the application: its window, and each dialog it shows.
const appWindows = () =>
  execFileSync('xwininfo', ['-root', '-children'], { encoding: 'utf8' })
    .split('\n')
    .filter((line) => line.includes('"知行岛"')).length;

it('loads the app page again after its web process is killed, tells the user, and closes on request', async () => {
  const tag = randomUUID();
  const driver = await Driver.start();
  drivers.push(driver);
  const first = await driver.session({ [TAG]: tag });
  await loginWindow(first);
  const host = await until(async () => hostPid(tag), 'the host process');
  const windows = appWindows();

  const pages = descendants(host).filter((p) => p.name.startsWith('WebKitWebProces'));
  expect(pages.length).toBeGreaterThan(0);
  expect(environmentOf(pages[0].pid, 'JSC_useDFGJIT')).toBe('false');
  for (const page of pages) process.kill(page.pid, 'SIGKILL');

  await until(async () => (appWindows() > windows ? true : undefined), 'the notice that the page was restarted');
  // WebDriver ends a session whose page crashed; a second driver takes over the host still running.
  const again = await Driver.start(environmentOf(host, 'WEBKIT_INSPECTOR_SERVER'));
  drivers.push(again);
  const second = await again.attach();
  await loginWindow(second);
  expect(await second.execute('return typeof window.__QUREL_BRIDGE__')).toBe('object');

  await second.invoke('window.close').catch(() => undefined);
  expect(await first.exitStatus(30_000)).toBe(0);
}, 120_000);
