// The harness itself: a host that stops answering fails the command waiting on it within its deadline,
// with what it waited for, and its session and host are ended, so the next test gets a host of its own.
import { randomUUID } from 'node:crypto';
import { afterAll, beforeAll, expect, it } from 'vitest';
import { appPage } from '../../testing/desktop/bridgeFuzz';
import { TAG, hostPid } from '../../testing/desktop/processes';
import { Driver, WebDriverTimeout, until } from '../../testing/desktop/webdriver';

let driver: Driver;

beforeAll(async () => {
  driver = await Driver.start();
});

afterAll(async () => {
  await driver?.stop();
});

it('fails a command a stopped host never answers within its deadline, ends that host and starts the next one', async () => {
  const tag = randomUUID();
  const stuck = await driver.session({ [TAG]: tag });
  await appPage(stuck);
  await stuck.setScriptTimeout(2_000);
  const pid = await until(async () => hostPid(tag), 'the host process');

  // Stopped, the host reads nothing from WebDriver: the command's answer never comes.
  process.kill(pid, 'SIGSTOP');
  const started = Date.now();
  const error = await stuck.execute('return document.title').catch((e: unknown) => e);
  expect(error).toBeInstanceOf(WebDriverTimeout);
  expect(String(error)).toContain('the sync script "return document.title"');
  // The script timeout and its margin, not the test's limit.
  expect(Date.now() - started).toBeLessThan(30_000);

  await stuck.end();
  expect(hostPid(tag)).toBeUndefined();

  const next = await driver.session();
  await appPage(next);
  expect(await next.execute('return document.title')).toBe('知行岛');
  await next.end();
}, 150_000);
