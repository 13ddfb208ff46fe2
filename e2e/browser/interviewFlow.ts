import type { APIRequestContext, Page } from '@playwright/test';
import { api, apiSignIn, expect, signIn, type DevHelpers } from './fixtures';

export const JD = `岗位职责：
1. 负责 Web 前端架构设计与性能优化；
2. 与产品、设计协作完成核心业务功能。
任职要求：
1. 熟悉 TypeScript、React 与浏览器原理；
2. 具备良好的沟通能力。`;

/** A signed-in user with one target job, on the mock interview page. */
export async function openInterviewPage(page: Page, request: APIRequestContext, mobile: string): Promise<string> {
  const token = await apiSignIn(request, mobile);
  await api(request, token, 'POST', 'jobs/', { title: '前端工程师', company: '知行科技', salary: '', experience: '', education: '', jd_text: JD, source: 'manual' });
  await signIn(page, mobile);
  await page.getByRole('navigation', { name: '主导航' }).getByRole('button', { name: '模拟面试' }).click();
  await expect(page.getByRole('heading', { name: 'AI 模拟面试' })).toBeVisible();
  return token;
}

/** Every native prompt the page raises, answered as told; the texts are recorded in order. */
export function answerPrompts(page: Page, answers: Record<string, boolean> = {}): string[] {
  const seen: string[] = [];
  page.on('dialog', (dialog) => {
    seen.push(dialog.message());
    if (dialog.type() === 'confirm' && answers[dialog.message()] === false) void dialog.dismiss();
    else void dialog.accept();
  });
  return seen;
}

type QuotaSettings = Parameters<DevHelpers['setQuota']>[1];

/**
 * Starts a text interview whose minutes run out right after it was created, before its opening
 * question is asked (a used-up quota refuses the creation itself). Further quota settings go with it.
 */
export async function startTextInterviewRunningOut(page: Page, dev: DevHelpers, mobile: string, quota: QuotaSettings = {}): Promise<void> {
  const creation = '**/api/app/interviews/';
  await page.route(creation, async (route) => {
    if (route.request().method() !== 'POST') return route.fallback();
    const response = await route.fetch();
    await dev.setQuota(mobile, { ...quota, interview_minutes_remaining: 0 });
    await route.fulfill({ response });
  });
  await startTextInterview(page);
  await page.unroute(creation);
}

export async function startTextInterview(page: Page): Promise<void> {
  await page.getByRole('radio', { name: /对话面试/ }).click();
  await page.getByRole('button', { name: '开始模拟面试' }).click();
  await expect(page.getByRole('heading', { name: '对话模拟面试进行中' })).toBeVisible();
}

/** A dialog of the page, found by its title. */
export function dialogTitled(page: Page, title: string) {
  return page.getByRole('dialog').filter({ has: page.getByRole('heading', { name: title, exact: true }) });
}

/** Ends the running interview through 结束面试 and 结束并生成复盘. */
export async function finishInterview(page: Page): Promise<void> {
  await page.getByRole('button', { name: '结束面试' }).click();
  await dialogTitled(page, '结束本次模拟面试？').getByRole('button', { name: '结束并生成复盘' }).click();
}

/** Opens the review of the newest interview on the records page; answers the review dialog. */
export async function openNewestReview(page: Page) {
  await page.locator('.records-entry').first().click();
  return dialogTitled(page, '面试复盘');
}

/** Passes the device check of the voice or video setup on Chromium's fake devices. */
export async function passDeviceCheck(page: Page): Promise<void> {
  await page.locator('.voice-check').click();
  await expect(page.locator('.voice-check')).toHaveText('✓  设备检测通过', { timeout: 15_000 });
}

/**
 * Starts the checked voice interview; answers the talk button once the opening question has been spoken.
 * With the interviewer's voice off, talking is free as soon as the opening question is in.
 */
export async function startVoiceInterview(page: Page, { interviewerVoice = true } = {}) {
  if (!interviewerVoice) await page.evaluate(() => localStorage.setItem('qurel.autoVoice', 'false'));
  await page.getByRole('button', { name: '开始模拟面试' }).click();
  const talk = page.locator('.voice-hold');
  await expect(talk).toHaveText('按住说话', { timeout: 30_000 });
  return talk;
}
