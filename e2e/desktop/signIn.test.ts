// A new user signs in inside the real window against the local service: the page's requests cross
// from qurel://localhost to the service, so this also proves the service's CORS for the desktop origin.
import { expect, it } from 'vitest';
import { windowWithService } from '../../testing/desktop/localService';
import { signInThroughWindow } from '../../testing/desktop/signIn';
import { until } from '../../testing/desktop/webdriver';

const SMS_CODE = '864200';

const desktop = windowWithService(SMS_CODE);

it('signs a new user in and shows the main layout with the lists loaded', async () => {
  const s = await desktop.open();
  await until(async () => ((await s.execute<number>("return document.querySelectorAll('input').length")) >= 2 ? true : undefined), 'the login window');

  const entries = await signInThroughWindow(s, '13912345678', SMS_CODE);
  expect(entries).toContain('岗位管理');
  expect(await s.execute('return localStorage.getItem("qurel.desktop.accessToken") !== null')).toBe(true);
  expect(await s.execute('return document.querySelector(".message-banner") === null')).toBe(true);

  // The page's own close subscriber, with no interview running, lets the window close.
  await s.invoke('window.close').catch(() => undefined);
  expect(await s.exitStatus()).toBe(0);
}, 120_000);
