import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { transcriptionReply } from '../../testing/modelServer.ts';
import { expect } from './fixtures';
import { answerPrompts, finishInterview, openInterviewPage, openNewestReview, passDeviceCheck, startVoiceInterview } from './interviewFlow';
import { fakeMediaLaunch, withPrivateService } from './privateService';
import { spokenWithGap } from './spokenTake';

// Chromium's fake microphone plays two sentences spoken by espeak-ng with a silence of known length
// between them, over and over; the recogniser on loopback answers their text, filler words included.
const FIRST = '嗯，我在上一家公司负责前端性能优化';
const SECOND = '那个，后来把首屏时间降到了一点二秒';
const RECOGNISED = `${FIRST}。${SECOND}。`;
const GAP_SECONDS = 2;
const speechDir = fileURLToPath(new URL('../../test-results/delivery', import.meta.url));
const spokenAnswer = spokenWithGap(speechDir, FIRST, SECOND, GAP_SECONDS);

/** This file's own local service, with the recogniser configured; the page is served by it too. */
const test = withPrivateService((recogniser) => {
  recogniser.on('/audio/transcriptions', () => transcriptionReply(RECOGNISED));
  return { speech: { recognizer: { baseURL: recogniser.baseURL, apiKey: 'sk-delivery-test', model: 'qurel-asr' }, voice: null } };
});

test.use({ launchOptions: fakeMediaLaunch(spokenAnswer) });
test.setTimeout(150_000);

test('a spoken answer shows how it was spoken, and the review analyses the delivery', async ({ page, request, mobile }) => {
  answerPrompts(page);
  await openInterviewPage(page, request, mobile);
  await passDeviceCheck(page);
  const talk = await startVoiceInterview(page);
  await page.getByRole('button', { name: '显示文字' }).click();

  // A hold longer than the file: at least one whole gap lies between voiced parts, wherever the file was.
  await talk.hover();
  const upload = page.waitForRequest((request) => request.url().includes('/transcribe/'));
  await page.mouse.down();
  await expect(talk).toHaveText('松开结束录音');
  await page.waitForTimeout(9_000);
  await page.mouse.up();
  const wav = Buffer.from(((await upload).postDataJSON() as { audio_base64: string }).audio_base64, 'base64');
  writeFileSync(join(speechDir, 'take.wav'), wav);
  const strip = page.getByRole('group', { name: '识别结果' });
  await strip.getByRole('button', { name: '确认并发送' }).click();

  const line = page.locator('.interview-message-user .delivery-line');
  await expect(line).toHaveCount(1);
  await expect(line).toHaveText(/^语速 \d+ 字\/分 · 停顿 [12] 次（最长 (1\.9|2\.0|2\.1) 秒）· 口头禅 2 次$/);
  await line.scrollIntoViewIfNeeded();
  await page.screenshot({ path: 'test-results/screens/delivery-room-line.png' });
  await expect(talk).toHaveText('按住说话', { timeout: 30_000 });

  await finishInterview(page);
  const review = await openNewestReview(page);
  const section = review.locator('.detail-section').filter({ hasText: '表达分析' });
  await expect(section).toBeVisible();
  await expect(section).toContainText(/平均语速\d+字\/分 · (偏慢|适中|偏快)/);
  await expect(section).toContainText(/停顿和口头禅最多：第 1 次回答（停顿 [12] 次，最长 (1\.9|2\.0|2\.1) 秒；口头禅 2 次）/);
  await expect(section.getByRole('img', { name: '每次回答的语速' }).locator('.delivery-chart-bar')).toHaveCount(1);
  await section.scrollIntoViewIfNeeded();
  await page.screenshot({ path: 'test-results/screens/delivery-review.png' });
});
