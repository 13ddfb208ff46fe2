import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { transcriptionReply } from '../../testing/modelServer.ts';
import { expect } from './fixtures';
import { answerPrompts, dialogTitled, openInterviewPage } from './interviewFlow';
import { fakeMediaLaunch, withPrivateService } from './privateService';

// Chromium's fake microphone plays two sentences spoken by espeak-ng with a silence of known length
// between them, over and over; the recogniser on loopback answers their text, filler words included.
const FIRST = '嗯，我在上一家公司负责前端性能优化';
const SECOND = '那个，后来把首屏时间降到了一点二秒';
const RECOGNISED = `${FIRST}。${SECOND}。`;
const GAP_SECONDS = 2;
/** The capture's own rate: Chromium plays a fake capture file of another rate a little too fast. */
const CAPTURE_RATE = 48000;
const speechDir = fileURLToPath(new URL('../../test-results/delivery', import.meta.url));
mkdirSync(speechDir, { recursive: true });
const spokenAnswer = join(speechDir, 'answer.wav');
writeFileSync(spokenAnswer, spokenWithGap());

/** 16-bit mono samples of a WAV file espeak-ng wrote, with the sound's own start and end. */
function spoken(sentence: string): { rate: number; samples: Int16Array } {
  const file = join(speechDir, `${sentence.length}.wav`);
  execFileSync('espeak-ng', ['-v', 'cmn', '-s', '175', '-w', file, sentence]);
  const bytes = readFileSync(file);
  const all = new Int16Array(bytes.buffer.slice(bytes.byteOffset + 44, bytes.byteOffset + bytes.length - ((bytes.length - 44) % 2)));
  const loud = (value: number) => Math.abs(value) > 300;
  const first = all.findIndex(loud);
  const last = all.length - 1 - [...all].reverse().findIndex(loud);
  return { rate: bytes.readUInt32LE(24), samples: all.slice(first, last + 1) };
}

function atCaptureRate({ rate, samples }: { rate: number; samples: Int16Array }): Int16Array {
  const out = new Int16Array(Math.floor((samples.length * CAPTURE_RATE) / rate));
  for (let k = 0; k < out.length; k += 1) {
    const p = (k * rate) / CAPTURE_RATE;
    const i = Math.floor(p);
    const b = samples[Math.min(i + 1, samples.length - 1)];
    out[k] = Math.round(samples[i] + (b - samples[i]) * (p - i));
  }
  return out;
}

/** First sentence, the gap, second sentence, a short breath before the file starts again. */
function spokenWithGap(): Buffer {
  const one = atCaptureRate(spoken(FIRST));
  const two = atCaptureRate(spoken(SECOND));
  const silence = (seconds: number) => new Int16Array(Math.round(seconds * CAPTURE_RATE));
  const parts = [one, silence(GAP_SECONDS), two, silence(0.3)];
  const length = parts.reduce((sum, part) => sum + part.length, 0);
  const wav = Buffer.alloc(44 + 2 * length);
  wav.write('RIFF', 0, 'latin1');
  wav.writeUInt32LE(36 + 2 * length, 4);
  wav.write('WAVEfmt ', 8, 'latin1');
  wav.writeUInt32LE(16, 16);
  wav.writeUInt16LE(1, 20);
  wav.writeUInt16LE(1, 22);
  wav.writeUInt32LE(CAPTURE_RATE, 24);
  wav.writeUInt32LE(CAPTURE_RATE * 2, 28);
  wav.writeUInt16LE(2, 32);
  wav.writeUInt16LE(16, 34);
  wav.write('data', 36, 'latin1');
  wav.writeUInt32LE(2 * length, 40);
  let offset = 44;
  for (const part of parts) for (const value of part) offset = wav.writeInt16LE(value, offset);
  return wav;
}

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
  await page.locator('.voice-check').click();
  await expect(page.locator('.voice-check')).toHaveText('✓  设备检测通过', { timeout: 15_000 });
  await page.getByRole('button', { name: '开始模拟面试' }).click();
  const talk = page.locator('.voice-hold');
  await expect(talk).toHaveText('按住说话', { timeout: 30_000 });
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

  await page.getByRole('button', { name: '结束面试' }).click();
  await dialogTitled(page, '结束本次模拟面试？').getByRole('button', { name: '结束并生成复盘' }).click();
  await page.locator('.records-entry').first().click();
  const review = dialogTitled(page, '面试复盘');
  const section = review.locator('.detail-section').filter({ hasText: '表达分析' });
  await expect(section).toBeVisible();
  await expect(section).toContainText(/平均语速\d+字\/分 · (偏慢|适中|偏快)/);
  await expect(section).toContainText(/停顿和口头禅最多：第 1 次回答（停顿 [12] 次，最长 (1\.9|2\.0|2\.1) 秒；口头禅 2 次）/);
  await expect(section.getByRole('img', { name: '每次回答的语速' }).locator('.delivery-chart-bar')).toHaveCount(1);
  await section.scrollIntoViewIfNeeded();
  await page.screenshot({ path: 'test-results/screens/delivery-review.png' });
});
