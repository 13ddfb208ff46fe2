// A new user signs in inside the real window against the local service: the page's requests cross
// from qurel://localhost to the service, so this also proves the service's CORS for the desktop origin.
import { expect, it } from 'vitest';
import { windowWithService } from '../../testing/desktop/localService';
import { until } from '../../testing/desktop/webdriver';

const SMS_CODE = '864200';

const desktop = windowWithService(SMS_CODE);

it('signs a new user in and shows the main layout with the lists loaded', async () => {
  const s = await desktop.open();
  await until(async () => ((await s.execute<number>("return document.querySelectorAll('input').length")) >= 2 ? true : undefined), 'the login window');

  await s.type('input[placeholder="请输入手机号"]', '13912345678');
  await s.click('.login-code-button');
  await until(async () => ((await s.execute<string>("return document.querySelector('.login-code-button').textContent")).includes('秒后重试') ? true : undefined), 'the code to be sent');
  await s.type('input[placeholder="6 位验证码"]', SMS_CODE);
  await s.click('.login-agreement input');
  await s.click('.login-submit');

  const entries = await until(
    async () => {
      const labels = await s.execute<string[]>(
        "return [...document.querySelectorAll('nav[aria-label=\"主导航\"] button')].map((b) => b.textContent.trim())",
      );
      return labels.length ? labels : undefined;
    },
    'the main layout',
    30_000,
  );
  expect(entries).toContain('岗位管理');
  expect(await s.execute('return localStorage.getItem("qurel.desktop.accessToken") !== null')).toBe(true);
  expect(await s.execute('return document.querySelector(".message-banner") === null')).toBe(true);

  // The page's own close subscriber, with no interview running, lets the window close.
  await s.invoke('window.close').catch(() => undefined);
  expect(await s.exitStatus()).toBe(0);
}, 120_000);
