// Signing in as a user does in the window: mobile, code sent, the code typed, the agreement ticked.
import { until, type Session } from './webdriver';

/** Signs in through the login window and answers the main navigation's entries once the layout shows. */
export async function signInThroughWindow(s: Session, mobile: string, smsCode: string): Promise<string[]> {
  await s.type('input[placeholder="请输入手机号"]', mobile);
  await s.click('.login-code-button');
  await until(async () => ((await s.execute<string>("return document.querySelector('.login-code-button').textContent")).includes('秒后重试') ? true : undefined), 'the code to be sent');
  await s.type('input[placeholder="6 位验证码"]', smsCode);
  await s.click('.login-agreement input');
  await s.click('.login-submit');
  return until(
    async () => {
      const labels = await s.execute<string[]>("return [...document.querySelectorAll('nav[aria-label=\"主导航\"] button')].map((b) => b.textContent.trim())");
      return labels.length ? labels : undefined;
    },
    'the main layout',
    30_000,
  );
}
