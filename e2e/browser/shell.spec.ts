import { api, apiSignIn, expect, signIn, test } from './fixtures';

test('signs in, loads the lists and finds a job through the global search', async ({ page, request, mobile }) => {
  const token = await apiSignIn(request, mobile);
  await api(request, token, 'POST', 'jobs/', {
    title: '前端开发工程师',
    company: '星河科技',
    jd_text: '熟悉 React 与 TypeScript，负责桌面端界面开发。',
  });

  const listCalls: string[] = [];
  page.on('request', (r) => {
    const match = /\/api\/app\/(jobs|resumes|questions|interviews|analyses|notices)\/$/.exec(r.url());
    if (match && r.method() === 'GET') listCalls.push(match[1]);
  });
  await signIn(page, mobile);
  await expect.poll(() => [...listCalls].sort()).toEqual(['analyses', 'interviews', 'jobs', 'notices', 'questions', 'resumes']);
  await expect(page.locator('.top-bar-title h1')).toHaveText('首页');

  const search = page.getByPlaceholder('搜索岗位、题目或记录');
  await search.fill('REACT');
  const result = page.getByRole('option', { name: /前端开发工程师/ });
  await expect(result).toContainText('岗位');
  await expect(result).toContainText('星河科技');
  await search.fill('   ');
  await expect(page.getByRole('listbox', { name: '搜索结果' })).toHaveCount(0);
  await search.fill('不存在的关键字');
  await expect(page.getByText('没有找到相关真实数据')).toBeVisible();
  await search.fill('typescript');
  await page.getByRole('option', { name: /前端开发工程师/ }).click();
  await expect(page.locator('.top-bar-title h1')).toHaveText('岗位管理');
  await expect(search).toHaveValue('');
});

test('reads and deletes notices with the unread count and the bell dot', async ({ page, mobile, dev, request }) => {
  await apiSignIn(request, mobile);
  await dev.publishNotice(mobile, '系统维护通知', '今晚 22:00 维护。\n<b>请提前保存</b>', '系统公告');
  await signIn(page, mobile);

  const dot = page.getByTestId('unread-dot');
  await expect(dot).toBeVisible();
  await page.getByRole('button', { name: '通知中心' }).click();
  const panel = page.getByRole('complementary', { name: '通知中心' });
  await expect(panel.getByText('1 条未读')).toBeVisible();

  await panel.getByRole('button', { name: /系统维护通知/ }).click();
  await expect(panel.getByText('← 返回通知列表')).toBeVisible();
  await expect(panel.getByText('系统公告')).toBeVisible();
  await expect(panel.locator('.notice-detail-content')).toHaveText('今晚 22:00 维护。\n<b>请提前保存</b>');
  await expect(panel.getByText('0 条未读')).toBeVisible();
  await expect(dot).toHaveCount(0);

  await panel.getByRole('button', { name: '删除通知' }).click();
  await expect(panel.getByText('暂无通知')).toBeVisible();
  await expect(panel.getByText('管理员通知会显示在这里')).toBeVisible();
  await panel.getByRole('button', { name: '关闭' }).click();
  await expect(panel).toHaveCount(0);
});

test('sign-out returns to a fresh login window', async ({ page, mobile }) => {
  await signIn(page, mobile);
  await page.getByRole('button', { name: '退出登录' }).click();
  await expect(page.getByRole('button', { name: '手机号登录' })).toBeDisabled();
  await expect(page.getByPlaceholder('请输入手机号')).toHaveValue('');
  expect(await page.evaluate(() => localStorage.getItem('qurel.desktop.accessToken'))).toBeNull();
});

function storeToken(exp: number) {
  const payload = btoa(JSON.stringify({ exp })).replace(/=+$/, '').replace(/\+/g, '-').replace(/\//g, '_');
  localStorage.setItem('qurel.desktop.accessToken', `e30.${payload}.forged`);
}

test('an expired token leads to the login window at the next call, and at start', async ({ page, mobile, dev, request }) => {
  await apiSignIn(request, mobile);
  await dev.publishNotice(mobile, '欢迎使用', '欢迎来到知行岛');
  await signIn(page, mobile);
  await page.getByRole('button', { name: '通知中心' }).click();
  await expect(page.getByRole('button', { name: /欢迎使用/ })).toBeVisible();
  await page.evaluate(storeToken, Math.floor(Date.now() / 1000) - 60);

  // Coming back to the window reloads the benefits: that call meets the expired token.
  await page.evaluate(() => window.dispatchEvent(new Event('focus')));
  await expect(page.getByRole('button', { name: '手机号登录' })).toBeVisible();
  expect(await page.evaluate(() => localStorage.getItem('qurel.desktop.user'))).toBeNull();

  await page.evaluate(storeToken, Math.floor(Date.now() / 1000) - 60);
  await page.reload();
  await expect(page.getByRole('button', { name: '手机号登录' })).toBeVisible();
});

test('a token the service rejects leads to the login window', async ({ page, mobile }) => {
  await signIn(page, mobile);
  await page.evaluate(storeToken, Math.floor(Date.now() / 1000) + 3600);
  await page.reload();
  await expect(page.getByRole('button', { name: '手机号登录' })).toBeVisible();
  expect(await page.evaluate(() => localStorage.getItem('qurel.desktop.accessToken'))).toBeNull();
});

test('the code button sends once while its request runs', async ({ page, mobile }) => {
  const sent: string[] = [];
  page.on('request', (r) => {
    if (r.url().endsWith('/send_phone_sms_code/')) sent.push(r.url());
  });
  let release: () => void = () => undefined;
  const held = new Promise<void>((resolve) => (release = resolve));
  await page.route('**/send_phone_sms_code/', async (route) => {
    await held;
    await route.continue();
  });
  await page.goto('/');
  await page.getByPlaceholder('请输入手机号').fill(mobile);
  const button = page.getByRole('button', { name: '获取验证码' });
  await button.click();
  await expect(button).toBeDisabled();
  await expect.poll(() => sent.length).toBe(1);
  release();
  await expect(page.getByRole('button', { name: /秒后重试/ })).toBeVisible();
  expect(sent).toHaveLength(1);
});

test('notice rows ignore presses while a detail loads', async ({ page, mobile, dev, request }) => {
  await apiSignIn(request, mobile);
  await dev.publishNotice(mobile, '第一条通知', '第一条的内容');
  await dev.publishNotice(mobile, '第二条通知', '第二条的内容');
  await signIn(page, mobile);
  const details: string[] = [];
  page.on('request', (r) => {
    if (/\/api\/app\/notices\/\d+\/$/.test(r.url())) details.push(r.url());
  });
  let release: () => void = () => undefined;
  const held = new Promise<void>((resolve) => (release = resolve));
  await page.route(/\/api\/app\/notices\/\d+\/$/, async (route) => {
    await held;
    await route.continue();
  });
  await page.getByRole('button', { name: '通知中心' }).click();
  const panel = page.getByRole('complementary', { name: '通知中心' });
  await panel.getByRole('button', { name: /第一条通知/ }).click();
  await panel.getByRole('button', { name: /第二条通知/ }).click();
  release();
  await expect(panel.locator('.notice-detail-title')).toHaveText('第一条通知');
  await expect(panel.getByText('1 条未读')).toBeVisible();
  expect(details).toHaveLength(1);
});
