import type { Page } from '@playwright/test';
import { api, apiSignIn, expect, signIn, test } from './fixtures';
import { answerPrompts, dialogTitled } from './interviewFlow';

async function openSettings(page: Page): Promise<void> {
  await page.getByRole('button', { name: '设置', exact: true }).click();
  await expect(page.getByRole('heading', { name: '意见反馈' })).toBeVisible();
}

test('a user without a nickname edits the profile; a bad email is refused in a message', async ({ page, request, mobile }) => {
  const prompts = answerPrompts(page);
  const token = await apiSignIn(request, mobile);
  await api(request, token, 'POST', 'update_wxuser_info/', { nickname: '' });
  await signIn(page, mobile);
  await openSettings(page);
  const card = page.locator('.settings-profile');
  await expect(card.locator('.settings-avatar')).toHaveText('知');
  await expect(card.locator('.settings-name')).toHaveText('知行用户');
  await expect(card).toContainText(mobile);
  await expect(card).toContainText('查看权益与购买时长');
  await expect(card.locator('.pro-badge')).toHaveCount(0);
  await page.screenshot({ path: 'test-results/screens/settings.png' });

  await page.getByRole('button', { name: '编辑个人资料' }).click();
  const editor = dialogTitled(page, '编辑个人资料');
  const save = editor.getByRole('button', { name: '保存个人资料' });
  await expect(editor.getByRole('textbox').first()).toHaveValue(mobile);
  await expect(save).toBeDisabled();
  await editor.getByPlaceholder('请输入昵称').fill('   ');
  await expect(save).toBeDisabled();
  await editor.getByPlaceholder('请输入昵称').fill('小满');
  await editor.getByRole('combobox').selectOption({ label: '女' });
  await editor.getByPlaceholder('请输入邮箱').fill('not-an-email');
  await save.click();
  await expect.poll(() => prompts).toEqual(['请输入正确的邮箱地址']);
  await expect(editor).toBeVisible();
  await expect(card.locator('.settings-name')).toHaveText('知行用户');

  await editor.getByPlaceholder('请输入邮箱').fill('xiaoman@example.com');
  await editor.getByPlaceholder('所在城市').fill('杭州');
  await page.screenshot({ path: 'test-results/screens/settings-profile.png' });
  await save.click();
  await expect(editor).toBeHidden();
  await expect(card.locator('.settings-name')).toHaveText('小满');
  await expect(card.locator('.settings-avatar')).toHaveText('小');

  // The stored user carries the change: it survives a reload of the window.
  await page.reload();
  await openSettings(page);
  await expect(card.locator('.settings-name')).toHaveText('小满');
  await page.getByRole('button', { name: '编辑个人资料' }).click();
  await expect(editor.getByPlaceholder('所在城市')).toHaveValue('杭州');
  await expect(editor.getByRole('combobox')).toHaveValue('2');
});

test('a member sees the PRO badge; the agreements open without a sign-in of their own', async ({ page, mobile, dev }) => {
  answerPrompts(page);
  await signIn(page, mobile);
  await dev.setQuota(mobile, { member_level: 'pro' });
  await openSettings(page);
  const card = page.locator('.settings-profile');
  await expect(card.locator('.pro-badge')).toHaveText('PRO');
  await expect(card).toContainText('会员已开通');
  await page.setViewportSize({ width: 900, height: 1300 });
  await expect(page.locator('.settings')).toHaveCSS('grid-template-columns', /^\S+$/);
  await page.screenshot({ path: 'test-results/screens/settings-narrow.png' });
  await page.setViewportSize({ width: 1200, height: 760 });

  await card.getByRole('button', { name: /知行岛 PRO/ }).click();
  const benefits = dialogTitled(page, '权益中心');
  await expect(benefits.getByRole('region', { name: '权益中心' })).toBeVisible();
  await benefits.getByRole('button', { name: '关闭' }).click();

  const agreementRequests: (string | undefined)[] = [];
  page.on('request', (r) => {
    if (r.url().includes('/agreements/')) agreementRequests.push(r.headers().authorization);
  });
  for (const [row, title] of [['隐私政策', /^知行岛.*隐私/], ['用户协议', /^知行岛.*协议/]] as const) {
    await page.getByRole('button', { name: row }).click();
    const dialog = page.getByRole('dialog');
    await expect(dialog.getByRole('heading', { level: 2 })).toHaveText(title);
    expect((await dialog.locator('.settings-agreement-text').textContent())?.split('\n').length).toBeGreaterThan(3);
    if (row === '隐私政策') await page.screenshot({ path: 'test-results/screens/settings-privacy.png', animations: 'disabled' });
    await dialog.getByRole('button', { name: '关闭' }).click();
  }
  expect(agreementRequests).toEqual([undefined, undefined]);
});

test('switching notifications off hides the bell dot at once, and on shows it again', async ({ page, request, mobile, dev }) => {
  await apiSignIn(request, mobile);
  await dev.publishNotice(mobile, '系统维护', '今晚 22:00 维护。');
  await signIn(page, mobile);
  const dot = page.getByTestId('unread-dot');
  await expect(dot).toBeVisible();
  await openSettings(page);
  await page.getByRole('button', { name: '使用偏好' }).click();
  const dialog = dialogTitled(page, '使用偏好');
  const notifications = dialog.getByRole('switch', { name: '接收应用内通知' });
  await expect(notifications).toHaveAttribute('aria-checked', 'true');
  await expect(dialog.getByText('AI 回复完成后自动播放后台生成的 TTS')).toBeVisible();
  await notifications.click();
  await expect(notifications).toHaveAttribute('aria-checked', 'false');
  await expect(dot).toHaveCount(0);
  expect(await page.evaluate(() => localStorage.getItem('qurel.notifications'))).toBe('false');
  await page.screenshot({ path: 'test-results/screens/settings-preferences.png' });
  await notifications.click();
  await expect(dot).toBeVisible();
  await dialog.getByRole('switch', { name: '自动播放面试官语音' }).click();
  expect(await page.evaluate(() => localStorage.getItem('qurel.autoVoice'))).toBe('false');
});

test('a feedback is sent as typed and its answer arrives as a notice', async ({ page, mobile, dev }) => {
  const prompts = answerPrompts(page);
  await signIn(page, mobile);
  await openSettings(page);
  const text = page.getByLabel('反馈内容');
  const submit = page.getByRole('button', { name: '提交反馈' });
  await expect(text).toHaveAttribute('placeholder', '请详细描述建议或问题，至少输入 5 个字…');
  for (const [typed, enabled] of [
    ['希望增加', false],
    ['   希望增加   ', false],
    ['😀😀', false],
    ['希望增加😀', true],
  ] as const) {
    await text.fill(typed);
    if (enabled) await expect(submit).toBeEnabled();
    else await expect(submit).toBeDisabled();
  }
  await text.fill('  希望增加群面模式');
  const sent = page.waitForRequest((r) => r.url().endsWith('/api/app/feedbacks/') && r.method() === 'POST');
  await submit.click();
  expect((await sent).postDataJSON()).toEqual({ category: 'suggestion', content: '  希望增加群面模式' });
  await expect.poll(() => prompts).toEqual(['反馈已提交，管理员回复将通过通知送达']);
  await expect(text).toHaveValue('');

  await dev.replyFeedback(mobile, '感谢建议，下个版本支持群面。');
  // The next reload of the lists brings the answer: the window is opened again.
  await page.reload();
  await expect(page.getByTestId('unread-dot')).toBeVisible();
  await page.getByRole('button', { name: '通知中心' }).click();
  const centre = page.getByRole('complementary', { name: '通知中心' });
  await expect(centre.getByText('意见反馈回复')).toBeVisible();
  await expect(centre).toContainText('感谢建议，下个版本支持群面。');
});

test('account deletion: Cancel keeps everything, OK deletes and shows the login window', async ({ page, request, mobile }) => {
  const prompts = answerPrompts(page, { '注销后账号及相关数据将被删除，确定继续吗？': false });
  const token = await apiSignIn(request, mobile);
  await api(request, token, 'POST', 'jobs/', { title: '前端工程师', jd_text: '负责前端开发，熟悉 React。' });
  await signIn(page, mobile);
  const deletions: unknown[] = [];
  page.on('request', (r) => {
    if (r.url().endsWith('/api/app/delete_account/')) deletions.push(r.postDataJSON());
  });
  await openSettings(page);
  const row = page.getByRole('button', { name: '注销用户' });
  await row.click();
  await expect.poll(() => prompts).toEqual(['注销后账号及相关数据将被删除，确定继续吗？']);
  await expect(page.getByRole('heading', { name: '意见反馈' })).toBeVisible();
  expect(deletions).toEqual([]);
  expect(await api<unknown[]>(request, token, 'GET', 'jobs/')).toHaveLength(1);

  page.removeAllListeners('dialog');
  answerPrompts(page);
  await row.click();
  await expect(page.getByRole('button', { name: '手机号登录' })).toBeVisible();
  expect(deletions).toEqual([{ confirmation: 'DELETE' }]);
  expect(await page.evaluate(() => localStorage.getItem('qurel.desktop.accessToken'))).toBeNull();
  const answer = await request.get('/api/app/jobs/', { headers: { Authorization: `JWT ${token}` } });
  expect(answer.status()).toBe(401);
});
