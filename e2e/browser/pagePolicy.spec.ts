// The page in a browser under the service's Content-Security-Policy: every main view and a PDF read by
// pdf.js's worker work without one refused load, an injected inline script
// does not run, and no other site can frame the page.
import type { Page } from '@playwright/test';
import { apiSignIn, expect, signIn, test } from './fixtures';
import { addJob, filePanel, openResumePage, uploadPdf } from './resumePage';
import { RESUME_PAGES } from '../../testing/pdfFixture';

/** Records every refusal of the policy from the document's start, with the console's reports of them. */
async function watchPolicy(page: Page): Promise<() => Promise<string[]>> {
  const console: string[] = [];
  page.on('console', (message) => {
    if (/Content Security Policy/i.test(message.text())) console.push(message.text());
  });
  await page.addInitScript(() => {
    const seen: string[] = [];
    Object.defineProperty(window, '__policyRefusals', { value: seen });
    document.addEventListener('securitypolicyviolation', (event) => seen.push(`${event.effectiveDirective} ${event.blockedURI}`));
  });
  return async () => [...(await page.evaluate(() => (window as unknown as { __policyRefusals: string[] }).__policyRefusals)), ...console];
}

test('every main view and a PDF preview load without a refusal', async ({ page, mobile, request }) => {
  test.setTimeout(180_000);
  const refusals = await watchPolicy(page);
  const token = await apiSignIn(request, mobile);
  await addJob(request, token);
  await uploadPdf(request, token, RESUME_PAGES);
  await signIn(page, mobile);

  const entries = await page.getByRole('navigation', { name: '主导航' }).getByRole('button').all();
  expect(entries.length).toBeGreaterThan(5);
  for (const entry of entries) {
    await entry.click();
    await expect(entry).toHaveAttribute('aria-current', 'page');
    await page.waitForLoadState('networkidle');
  }
  await page.getByRole('button', { name: '设置' }).first().click();
  await page.waitForLoadState('networkidle');

  await openResumePage(page);
  await filePanel(page).getByRole('button', { name: '预览' }).click();
  await expect(page.getByRole('dialog').getByRole('img', { name: /^简历第 \d 页$/ })).toHaveCount(RESUME_PAGES.length, { timeout: 60_000 });
  expect(await refusals()).toEqual([]);
});

test('a script put into the page is refused', async ({ page }) => {
  const refusals = await watchPolicy(page);
  await page.goto('/');
  await expect(page.getByPlaceholder('请输入手机号')).toBeVisible();
  const ran = await page.evaluate(async () => {
    const marks = window as unknown as { injected?: boolean };
    const script = document.createElement('script');
    script.textContent = 'window.injected = true';
    document.body.append(script);
    const handler = document.createElement('img');
    handler.setAttribute('onerror', 'window.injected = true');
    handler.src = 'data:,';
    document.body.append(handler);
    await new Promise((done) => setTimeout(done, 300));
    return marks.injected === true;
  });
  expect(ran).toBe(false);
  const refused = await refusals();
  expect(refused.filter((line) => line.startsWith('script-src')).length).toBeGreaterThanOrEqual(2);
});

test('another site cannot frame the page', async ({ page, baseURL }) => {
  const answer = await page.request.get('/');
  expect(answer.headers()['x-frame-options']).toBe('DENY');
  expect(answer.headers()['x-content-type-options']).toBe('nosniff');
  await page.setContent(`<iframe src="${baseURL}/" width="400" height="300"></iframe>`);
  // Refused, the frame shows the browser's error page instead of the app.
  await expect.poll(() => page.frames()[1]?.url() ?? '').toMatch(/^chrome-error:/);
});
