// A spoken answer heard again in the review: Chromium's fake microphone plays two sentences with a
// silence of known length between them, the recogniser on loopback answers their text with its filler
// words, and the review plays the kept audio from the start and from a mark on its timeline.
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { transcriptionReply } from '../../testing/modelServer.ts';
import { expect } from './fixtures';
import { answerPrompts, finishInterview, openInterviewPage, openNewestReview, passDeviceCheck, startVoiceInterview } from './interviewFlow';
import { fakeMediaLaunch, withPrivateService } from './privateService';
import { spokenWithGap } from './spokenTake';

const FIRST = '嗯，我在上一家公司负责前端性能优化';
const SECOND = '那个，后来把首屏时间降到了一点二秒';
const RECOGNISED = `${FIRST}。${SECOND}。`;
const spokenAnswer = spokenWithGap(fileURLToPath(new URL('../../test-results/replay', import.meta.url)), FIRST, SECOND, 2);

const test = withPrivateService((recogniser) => {
  recogniser.on('/audio/transcriptions', () => transcriptionReply(RECOGNISED));
  return { speech: { recognizer: { baseURL: recogniser.baseURL, apiKey: 'sk-replay-test', model: 'qurel-asr' }, voice: null } };
});

test.use({ launchOptions: fakeMediaLaunch(spokenAnswer) });
test.setTimeout(180_000);

interface Started {
  offset: number;
  length: number;
  rate: number;
  /** The first second of the played samples as 16-bit values. */
  head: number[];
}

declare global {
  interface Window {
    __started: Started[];
  }
}

/** 16-bit samples of a WAV file sent for transcription. */
const wavSamples = (base64: string) => {
  const bytes = Buffer.from(base64, 'base64');
  return Array.from(new Int16Array(bytes.buffer.slice(bytes.byteOffset + 44, bytes.byteOffset + bytes.length)));
};

test('the review plays a spoken answer back and from a mark on its timeline; deleting the interview removes the audio', async ({ page, request, mobile }) => {
  answerPrompts(page);
  // Notes every start of played audio: where in the take it starts and what it plays.
  await page.addInitScript(() => {
    window.__started = [];
    const start = AudioBufferSourceNode.prototype.start;
    AudioBufferSourceNode.prototype.start = function (when?: number, offset?: number, duration?: number) {
      const buffer = this.buffer;
      if (buffer) {
        const head = Array.from(buffer.getChannelData(0).subarray(0, buffer.sampleRate), (value) => Math.round(value * 32767));
        window.__started.push({ offset: offset ?? 0, length: buffer.length, rate: buffer.sampleRate, head });
      }
      return start.call(this, when, offset, duration);
    };
  });
  await openInterviewPage(page, request, mobile);
  await passDeviceCheck(page);
  const talk = await startVoiceInterview(page);

  await talk.hover();
  const upload = page.waitForRequest((request) => request.url().includes('/transcribe/'));
  await page.mouse.down();
  await expect(talk).toHaveText('松开结束录音');
  await page.waitForTimeout(9_000);
  await page.mouse.up();
  const sent = wavSamples(((await upload).postDataJSON() as { audio_base64: string }).audio_base64);
  await expect(talk).toHaveText('按住说话', { timeout: 30_000 });

  await finishInterview(page);
  const review = await openNewestReview(page);
  const replay = review.locator('.detail-section').filter({ hasText: '回答回放' });
  const answer = replay.locator('.replay-answer');
  await expect(answer).toHaveCount(1);
  await expect(answer.locator('.replay-answer-head')).toContainText(/第 1 次回答语速 \d+ 字\/分 · (偏慢|适中|偏快)\d+ 分/);
  await expect(answer.locator('.replay-reason')).not.toBeEmpty();

  // The marks: the one or two pauses the looping file holds in the take and the two filler words.
  const chips = answer.getByRole('list', { name: '停顿与口头禅' }).getByRole('button');
  const texts = await chips.allTextContents();
  expect(texts.length === 3 || texts.length === 4).toBe(true);
  for (const chip of texts) expect(chip).toMatch(/^\d\d:\d\d (口头禅「(嗯|那个)」|停顿 (1\.9|2\.0|2\.1) 秒)$/);
  expect(texts.filter((chip) => chip.includes('口头禅')).map((chip) => chip.slice(6))).toEqual(['口头禅「嗯」', '口头禅「那个」']);
  const times = texts.map((chip) => Number(chip.slice(0, 2)) * 60 + Number(chip.slice(3, 5)));
  expect(times).toEqual([...times].sort((a, b) => a - b));
  const pause = chips.filter({ hasText: '停顿' }).first();
  await expect(pause).toHaveAttribute('title', /由语音活动测得/);
  await expect(chips.filter({ hasText: '口头禅' }).first()).toHaveAttribute('title', /估算/);
  await answer.scrollIntoViewIfNeeded();

  // Played from the start: the kept samples are the ones sent for transcription. The interviewer's
  // speech played before does not count.
  await page.evaluate(() => (window.__started = []));
  await answer.getByRole('button', { name: '播放回答' }).click();
  await expect(answer.getByRole('button', { name: '暂停' })).toBeVisible();
  const timer = answer.getByRole('timer', { name: '播放位置' });
  const end = `00:${String(Math.floor(sent.length / 16000)).padStart(2, '0')}`;
  await expect(timer).toHaveText(new RegExp(`^00:0[1-9] / ${end}$`), { timeout: 5_000 });
  const [fromStart] = await page.evaluate(() => window.__started);
  expect(fromStart.offset).toBe(0);
  expect(fromStart.rate).toBe(16000);
  expect(fromStart.length).toBe(sent.length);
  expect(fromStart.head).toEqual(sent.slice(0, 16000));
  await page.screenshot({ path: 'test-results/screens/replay-playing.png' });

  await answer.getByRole('button', { name: '暂停' }).click();
  const paused = await timer.textContent();
  await page.waitForTimeout(600);
  await expect(timer).toHaveText(paused ?? '');

  // A mark plays from its own time, and the play position is there on the timeline.
  const pauseText = (await pause.textContent()) ?? '';
  const pauseAt = Number(pauseText.slice(0, 2)) * 60 + Number(pauseText.slice(3, 5));
  await pause.click();
  await expect.poll(() => page.evaluate(() => window.__started.length)).toBe(2);
  const fromMark = (await page.evaluate(() => window.__started))[1];
  expect(Math.floor(fromMark.offset)).toBe(pauseAt);
  const head = await answer.locator('.replay-head').evaluate((element) => parseFloat((element as HTMLElement).style.left));
  expect(head).toBeGreaterThanOrEqual((pauseAt / (sent.length / 16000)) * 100);
  await answer.getByRole('button', { name: '停止' }).click();
  await expect(timer).toHaveText(`00:00 / ${end}`);
  await expect(answer.getByRole('button', { name: '播放回答' })).toBeVisible();

  // The exported Markdown lists the marks.
  const [download] = await Promise.all([page.waitForEvent('download'), review.getByRole('button', { name: '导出 Markdown' }).click()]);
  const markdown = readFileSync(await download.path(), 'utf8');
  expect(markdown).toContain(`## 回答时间轴\n\n- 第 1 次回答（语速 `);
  expect(markdown).toContain(`：${texts.join('；')}\n- 口头禅的时间为估算`);
  // So does the page printed to PDF.
  const printed = page.locator('.review-print section').filter({ has: page.getByRole('heading', { name: '回答时间轴', includeHidden: true }) });
  await expect(printed.locator('li').first()).toHaveText(new RegExp(`^第 1 次回答（语速 \\d+ 字/分，\\d+ 分）：${texts.join('；')}$`), { useInnerText: false });
  await page.emulateMedia({ media: 'print' });
  await printed.scrollIntoViewIfNeeded();
  await page.screenshot({ path: 'test-results/screens/replay-print.png' });
  await page.emulateMedia({ media: 'screen' });

  // Deleting the interview removes its audio from this machine.
  await review.getByRole('button', { name: '删除' }).click();
  await expect(review).toHaveCount(0);
  const keptTakes = () =>
    page.evaluate(
      () =>
        new Promise<number>((resolve, reject) => {
          const opening = indexedDB.open('qurel.replay');
          opening.onsuccess = () => {
            const counting = opening.result.transaction('audio').objectStore('audio').count();
            counting.onsuccess = () => {
              opening.result.close();
              resolve(counting.result);
            };
          };
          opening.onerror = () => reject(opening.error);
        }),
    );
  await expect.poll(keptTakes).toBe(0);
});
