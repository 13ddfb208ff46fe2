// Sign-in in the real window against a service that accepts the connection and never answers: the
// window's request runs out after about 20 s and says so, where it used to show "正在登录…" for good.
import { afterAll, beforeAll, expect, it } from 'vitest';
import { startSilentService, type SilentService } from '../silentService';
import { Driver, until, type Session } from '../../testing/desktop/webdriver';

const TIMED_OUT = '服务响应超时，请稍后重试';
const PLAIN_LIMIT_MS = 20_000;

let silent: SilentService | undefined;
let driver: Driver | undefined;
let session: Session | undefined;

beforeAll(async () => {
  silent = await startSilentService();
  driver = await Driver.start();
}, 60_000);

afterAll(async () => {
  await session?.end();
  await driver?.stop();
  await silent?.close();
});

const submitText = (s: Session) => s.execute<string | null>("return document.querySelector('.login-submit')?.textContent ?? null");

it('a sign-in the service never answers ends with the timeout text and the button back', async () => {
  const s = (session = await driver!.session({ QUREL_SERVICE_BASE_URL: silent!.base }));
  await until(async () => ((await s.execute<number>("return document.querySelectorAll('input').length")) >= 2 ? true : undefined), 'the login window');

  await s.type('input[placeholder="请输入手机号"]', '13912345678');
  await s.type('input[placeholder="6 位验证码"]', '246810');
  await s.click('.login-agreement input');
  const pressedAt = Date.now();
  await s.click('.login-submit');
  await until(async () => ((await submitText(s)) === '正在登录…' ? true : undefined), 'the sign-in under way');
  await until(async () => (silent!.connections() > 0 ? true : undefined), 'the request to reach the service');

  const error = await until(async () => (await s.execute<string | null>("return document.querySelector('.login-error')?.textContent ?? null")) ?? undefined, 'the sign-in to run out', 60_000);
  expect(error).toBe(TIMED_OUT);
  // Nothing answered it: the page's own time limit ended the call.
  expect(Date.now() - pressedAt).toBeGreaterThanOrEqual(PLAIN_LIMIT_MS - 500);
  expect(await submitText(s)).toBe('手机号登录');
  expect(await s.execute<boolean>("return document.querySelector('.login-submit').disabled")).toBe(false);

  await s.invoke('window.close').catch(() => undefined);
  expect(await s.exitStatus()).toBe(0);
}, 150_000);
