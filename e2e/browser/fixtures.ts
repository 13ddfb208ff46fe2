import { test as base, expect, type APIRequestContext, type Page } from '@playwright/test';
import type { DevQuotaBody } from '../../contract/records/dev';

export const SMS_CODE = '246810';

let counter = 0;

/** A mobile number no other test of this run uses. */
export function uniqueMobile(): string {
  counter += 1;
  const stamp = String(Date.now() % 10_000_000).padStart(7, '0');
  return `13${stamp}${String(counter % 100).padStart(2, '0')}`;
}

async function envelope<T>(response: Awaited<ReturnType<APIRequestContext['post']>>): Promise<T> {
  const body = (await response.json()) as { code?: number; msg?: string; data?: T };
  if (!response.ok() || body.code !== 2000) throw new Error(`${response.url()}: ${response.status()} ${body.msg ?? ''}`);
  return body.data as T;
}

/** Signs in through the login window and waits for the main layout. */
export async function signIn(page: Page, mobile: string): Promise<void> {
  await page.goto('/');
  await signInHere(page, mobile);
}

/** Signs in through the login window already shown, without loading the page again. */
export async function signInHere(page: Page, mobile: string): Promise<void> {
  await page.getByPlaceholder('请输入手机号').fill(mobile);
  await page.getByRole('button', { name: '获取验证码' }).click();
  // A number that was signed in over the API a moment ago is told to wait; the fixed code still works.
  await expect(page.getByRole('button', { name: /秒后重试/ }).or(page.getByRole('alert'))).toBeVisible();
  await page.getByPlaceholder('6 位验证码').fill(SMS_CODE);
  await page.getByLabel('我已阅读并同意用户协议和隐私政策').check();
  await page.getByRole('button', { name: '手机号登录' }).click();
  await expect(page.getByRole('navigation', { name: '主导航' })).toBeVisible();
}

/** Signs in over the API (for preparing records); answers the access token. */
export async function apiSignIn(request: APIRequestContext, mobile: string): Promise<string> {
  await envelope(await request.post('/api/app/send_phone_sms_code/', { data: { mobile } }));
  const user = await envelope<{ token?: { access?: string }; access?: string }>(
    await request.post('/api/app/phone_login/', { data: { mobile, sms_code: SMS_CODE } }),
  );
  return user.token?.access ?? user.access ?? '';
}

/** Authenticated API call as the given token, unwrapping the envelope. */
export async function api<T = unknown>(
  request: APIRequestContext,
  token: string,
  method: 'GET' | 'POST' | 'PATCH' | 'DELETE',
  path: string,
  data?: unknown,
): Promise<T> {
  const response = await request.fetch(`/api/app/${path}`, {
    method,
    headers: { Authorization: `JWT ${token}` },
    data,
  });
  return envelope<T>(response);
}

/**
 * Holds a text interview through the service: the opening question, then each answer in turn. A review
 * judges only what was said this way. Answers the conversation as the service stored it.
 */
export async function answerInterview(
  request: APIRequestContext,
  token: string,
  id: number | string,
  answers: string[],
): Promise<Array<{ role: string; content: string }>> {
  let transcript: Array<{ role: string; content: string }> = [];
  for (const answer of ['', ...answers]) {
    ({ transcript } = await api<{ transcript: typeof transcript }>(request, token, 'POST', `interviews/${id}/reply/`, { answer }));
  }
  return transcript;
}

/** The local service's development endpoints (LOCAL_SERVICE_DEV=1). */
export function devHelpers(request: APIRequestContext) {
  return {
    publishNotice: async (mobile: string, title: string, content: string, noticeType?: string) =>
      envelope(await request.post('/dev/notices', { data: { mobile, title, content, notice_type: noticeType } })),
    setQuota: async (mobile: string, quota: Omit<DevQuotaBody, 'mobile'>) => envelope(await request.post('/dev/quota', { data: { mobile, ...quota } })),
    payOrder: async (id: string | number) => envelope(await request.post(`/dev/payments/${id}/pay`)),
    replyFeedback: async (mobile: string, content: string) =>
      envelope(await request.post('/dev/feedbacks/reply', { data: { mobile, content } })),
  };
}

export type DevHelpers = ReturnType<typeof devHelpers>;

export const test = base.extend<{ mobile: string; dev: DevHelpers }>({
  mobile: async ({}, use) => {
    await use(uniqueMobile());
  },
  dev: async ({ request }, use) => {
    await use(devHelpers(request));
  },
});

export { expect };
