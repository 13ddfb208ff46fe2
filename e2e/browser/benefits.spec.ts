import { api, expect, test } from './fixtures';
import { answerPrompts, dialogTitled, openInterviewPage, startTextInterviewRunningOut } from './interviewFlow';

test('quota used up at the first reply, bought through the dev payment, continues without reload', async ({ page, request, mobile, dev }) => {
  answerPrompts(page);
  const token = await openInterviewPage(page, request, mobile);
  await page.evaluate(() => Object.assign(window, { __sameDocument: true }));

  await startTextInterviewRunningOut(page, dev, mobile);
  const quotaDialog = dialogTitled(page, '当前权益已用完');
  await expect(quotaDialog).toBeVisible();
  await expect(quotaDialog.getByText('本次面试已暂停，不会自动结束。购买权益后可以继续，或手动结束并生成复盘。')).toBeVisible();
  await expect(page.locator('.interview-room .interview-message')).toHaveCount(0);
  await expect(quotaDialog.getByText('剩余面试时长 0 分钟', { exact: false })).toBeVisible();

  const clock = page.locator('.interview-clock');
  const before = await clock.textContent();
  await expect(clock).not.toHaveText(before ?? '');

  await quotaDialog.getByRole('button', { name: /50 分钟/ }).click();
  const payDialog = dialogTitled(page, '微信支付');
  await expect(payDialog.getByRole('img', { name: '微信支付二维码' })).toBeVisible();
  await expect(payDialog.getByText('¥0.38')).toBeVisible();
  await expect(payDialog.getByText('请使用微信扫描二维码完成支付，页面会自动更新结果')).toBeVisible();
  await page.screenshot({ path: 'test-results/screens/payment-dialog.png' });

  const [order] = await api<Array<{ id: number; status: string }>>(request, token, 'GET', 'payments/');
  expect(order.status).toBe('pending');
  await dev.payOrder(order.id);

  // The paid order lifts the pause: the quota dialog (and the payment dialog inside it) closes,
  // and the opening question that never came is asked for again.
  await expect(quotaDialog).toBeHidden({ timeout: 8000 });
  await expect(payDialog).toBeHidden();
  await expect(page.locator('.message-banner')).toContainText('支付成功，可以继续面试');
  await expect(page.locator('.interview-room .interview-message').filter({ hasText: '自我介绍' })).toHaveCount(1);
  await page.screenshot({ path: 'test-results/screens/interview-resumed-after-payment.png' });
  const field = page.getByPlaceholder('输入你的回答，Enter 发送，Shift + Enter 换行');
  await field.fill('我准备好了');
  await expect(page.getByRole('button', { name: '发送回答' })).toBeEnabled();
  await field.press('Enter');
  await expect(page.locator('.interview-room .interview-message-user')).toHaveCount(1);
  await expect(page.locator('.interview-room .interview-message')).toHaveCount(3);
  expect(await page.evaluate(() => (window as { __sameDocument?: boolean }).__sameDocument)).toBe(true);
});

test('a PRO user sees the monthly card as subscribed and cannot buy it', async ({ page, request, mobile, dev }) => {
  answerPrompts(page);
  await openInterviewPage(page, request, mobile);
  await startTextInterviewRunningOut(page, dev, mobile, { member_level: 'pro' });
  const quotaDialog = dialogTitled(page, '当前权益已用完');
  const card = quotaDialog.getByRole('button', { name: /PRO 已订阅/ });
  await expect(card).toBeDisabled();
  await expect(card).toContainText('当前会员权益有效，无法重复购买月卡');
  await expect(card).toContainText('当前有效');
  await expect(quotaDialog.locator('.pro-badge')).toHaveText('PRO');
  await card.click({ force: true });
  await expect(dialogTitled(page, '微信支付')).toHaveCount(0);
  await page.screenshot({ path: 'test-results/screens/benefits-pro.png' });
});
