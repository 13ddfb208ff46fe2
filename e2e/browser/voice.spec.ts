import type { Page } from '@playwright/test';
import { formOf, transcriptionReply, type ModelServer } from '../../testing/modelServer.ts';
import { api, expect } from './fixtures';
import { answerPrompts, dialogTitled, finishInterview, openInterviewPage, passDeviceCheck, startVoiceInterview } from './interviewFlow';
import { fakeMediaLaunch, spokenWav, withPrivateService } from './privateService';

// Chromium's fake microphone plays a real spoken sentence, made here with espeak-ng; its fake
// camera gives a moving picture. The local service receives the real WAV of every take and hands it
// to a recogniser on loopback, which answers the sentence that was spoken.
const SPOKEN = '我在上一家公司负责前端性能优化，把首屏时间降到了一点二秒。';

/** This file's own local service, with the recogniser configured. */
const test = withPrivateService((recogniser) => {
  recogniser.on('/audio/transcriptions', () => transcriptionReply(SPOKEN));
  return { speech: { recognizer: { baseURL: recogniser.baseURL, apiKey: 'sk-voice-test', model: 'qurel-asr' }, voice: null } };
});

test.use({ launchOptions: fakeMediaLaunch(spokenWav('voice', SPOKEN)) });
test.setTimeout(120_000);

interface SpeechRecord {
  duration: number;
  gain: number | null;
  ended: boolean;
}

/** Records every decoded playback in the page: its length, the gain it goes through and its end. */
async function watchSpeech(page: Page): Promise<void> {
  await page.addInitScript(() => {
    const played: Array<{ duration: number; gain: number | null; ended: boolean }> = [];
    (window as unknown as { __speech: typeof played }).__speech = played;
    const connect = AudioNode.prototype.connect as (this: AudioNode, ...args: unknown[]) => unknown;
    AudioNode.prototype.connect = function (this: AudioNode, ...args: unknown[]) {
      if (this instanceof AudioBufferSourceNode && args[0] instanceof GainNode) {
        (this as unknown as { gainValue: number }).gainValue = args[0].gain.value;
      }
      return connect.apply(this, args);
    } as typeof AudioNode.prototype.connect;
    const start = AudioBufferSourceNode.prototype.start;
    AudioBufferSourceNode.prototype.start = function (this: AudioBufferSourceNode, ...args: Parameters<typeof start>) {
      const entry = { duration: this.buffer?.duration ?? 0, gain: (this as unknown as { gainValue?: number }).gainValue ?? null, ended: false };
      played.push(entry);
      this.addEventListener('ended', () => (entry.ended = true));
      return start.apply(this, args);
    };
  });
}

const speech = (page: Page) => page.evaluate(() => (window as unknown as { __speech: SpeechRecord[] }).__speech);

/** The spoken reply plays through the gain, and nobody can talk until it has ended. */
async function expectSpokenReply(page: Page, count: number): Promise<void> {
  const talk = page.locator('.voice-hold');
  await expect.poll(async () => (await speech(page)).length).toBe(count);
  const playing = (await speech(page))[count - 1];
  expect(playing.gain).toBe(1.75);
  expect(playing.duration).toBeGreaterThan(0.5);
  if (!playing.ended) {
    await expect(talk).toBeDisabled();
    await expect(talk).toHaveText('请等待面试官说完');
  }
  await expect(talk).toHaveText('按住说话', { timeout: 30_000 });
  await expect(talk).toBeEnabled();
  expect((await speech(page))[count - 1].ended).toBe(true);
}

/** Holds the talk button for a while and lets go; answers the WAV the service received. */
async function holdToTalk(page: Page, millis: number): Promise<Buffer> {
  const talk = page.locator('.voice-hold');
  await talk.hover();
  const upload = page.waitForRequest((request) => request.url().includes('/transcribe/'));
  await page.mouse.down();
  await expect(talk).toHaveText('松开结束录音');
  await expect(talk).toHaveAttribute('data-recording', 'true');
  await page.waitForTimeout(millis);
  await page.mouse.up();
  const body = (await upload).postDataJSON() as { audio_base64: string };
  return Buffer.from(body.audio_base64, 'base64');
}

function expectTakeWav(wav: Buffer, minSeconds: number): void {
  expect(wav.toString('latin1', 0, 4)).toBe('RIFF');
  expect(wav.toString('latin1', 8, 16)).toBe('WAVEfmt ');
  expect([wav.readUInt16LE(20), wav.readUInt16LE(22), wav.readUInt32LE(24), wav.readUInt16LE(34)]).toEqual([1, 1, 16000, 16]);
  expect(wav.readUInt32LE(40)).toBe(wav.length - 44);
  expect(wav.length - 44).toBeGreaterThan(minSeconds * 32000);
  const samples = new Int16Array(wav.buffer.slice(wav.byteOffset + 44, wav.byteOffset + wav.length));
  expect(Math.max(...samples.map(Math.abs))).toBeGreaterThan(100);
}

/** The takes the recogniser was given, in order, with the language asked for. */
async function recognised(recogniser: ModelServer): Promise<Array<{ wav: Buffer; language: unknown }>> {
  return Promise.all(recogniser.requestsTo('/audio/transcriptions').map(async (request) => {
    const form = await formOf(request);
    return { wav: Buffer.from(await (form.get('file') as File).arrayBuffer()), language: form.get('language') };
  }));
}

test('a voice interview: device check, a spoken answer transcribed and sent, the interviewer heard', async ({ page, request, mobile, backend }) => {
  const prompts = answerPrompts(page);
  await watchSpeech(page);
  await openInterviewPage(page, request, mobile);
  await expect(page.getByText('检测麦克风与扬声器；检测期间请持续说一句话。')).toBeVisible();
  await expect(page.getByRole('button', { name: '开始模拟面试' })).toBeDisabled();

  const check = page.locator('.voice-check');
  await check.click();
  await expect(check).toHaveText('正在检测…');
  await expect(check).toHaveText('✓  设备检测通过', { timeout: 15_000 });
  await expect(check).toHaveAttribute('data-passed', 'true');
  await page.screenshot({ path: 'test-results/screens/voice-setup-passed.png' });

  await page.getByRole('button', { name: '开始模拟面试' }).click();
  await expect(page.getByRole('heading', { name: '语音模拟面试进行中' })).toBeVisible();
  expect(prompts).toEqual(['语音面试已准备好，确定正式开始吗？']);
  await expect(page.getByRole('heading', { name: 'AI 面试官正在回复' })).toBeVisible();
  await page.screenshot({ path: 'test-results/screens/voice-room-speaking.png' });
  await expectSpokenReply(page, 1);
  await expect(page.getByRole('heading', { name: '沉浸式语音面试' })).toBeVisible();

  const wav = await holdToTalk(page, 2500);
  expectTakeWav(wav, 2);
  // Immersive: the recognised text goes as the answer at once, and the reply is spoken.
  await expectSpokenReply(page, 2);
  const takes = await recognised(backend.loopback);
  expect(takes).toHaveLength(1);
  expect(takes[0].wav.equals(wav)).toBe(true);
  expect(takes[0].language).toBe('zh');
  await page.getByRole('button', { name: '显示文字' }).click();
  const mine = page.locator('.interview-message-user');
  await expect(mine).toHaveCount(1);
  await expect(mine.locator('.interview-bubble')).toHaveText(SPOKEN);
  await expect(page.locator('.interview-message')).toHaveCount(3);
  await page.screenshot({ path: 'test-results/screens/voice-room-text.png' });

  await finishInterview(page);
  await expect(page.getByRole('heading', { name: '最近面试' })).toBeVisible();
  await expect(page.locator('.records-entry').first()).toContainText('已复盘');
});

test('a video interview: the camera in the preview and the room, a take confirmed before it is sent', async ({ page, request, mobile }) => {
  answerPrompts(page);
  await watchSpeech(page);
  await openInterviewPage(page, request, mobile);
  await page.getByRole('radio', { name: /视频面试/ }).click();
  await expect(page.getByText('检测摄像头、麦克风与扬声器；检测期间请持续说一句话。')).toBeVisible();
  await page.getByRole('button', { name: '检测摄像头与声音' }).click();
  await expect(page.locator('.voice-check')).toHaveText('✓  设备检测通过', { timeout: 15_000 });

  const preview = page.locator('.voice-preview video');
  await expect(page.getByText('摄像头预览')).toBeVisible();
  await expect.poll(() => preview.evaluate((video: HTMLVideoElement) => video.videoWidth)).toBeGreaterThan(0);
  expect(await preview.evaluate((video: HTMLVideoElement) => [video.muted, getComputedStyle(video).transform])).toEqual([true, 'matrix(-1, 0, 0, 1, 0, 0)']);
  await page.screenshot({ path: 'test-results/screens/voice-video-setup.png' });

  await page.getByRole('button', { name: '开始模拟面试' }).click();
  await expect(page.getByRole('heading', { name: '视频模拟面试进行中' })).toBeVisible();
  const camera = page.locator('.interview-camera');
  await expect.poll(() => camera.evaluate((video: HTMLVideoElement) => video.videoWidth)).toBeGreaterThan(0);
  expect(await camera.evaluate((video: HTMLVideoElement) => [video.muted, getComputedStyle(video).transform])).toEqual([true, 'matrix(-1, 0, 0, 1, 0, 0)']);
  await expect(page.getByText('正在提问')).toBeVisible();
  await expectSpokenReply(page, 1);
  await expect(page.getByText('等待你的回答')).toBeVisible();

  expectTakeWav(await holdToTalk(page, 1500), 1);
  const strip = page.getByRole('group', { name: '识别结果' });
  await expect(strip).toContainText(SPOKEN);
  await expect(page.locator('.interview-message-user')).toHaveCount(0);
  await page.screenshot({ path: 'test-results/screens/voice-video-room.png' });
  await strip.getByRole('button', { name: '确认并发送' }).click();
  await expect(strip).toBeHidden();
  await expect(page.locator('.interview-message-user .interview-bubble')).toHaveText(SPOKEN);
  await expectSpokenReply(page, 2);

  await page.getByRole('button', { name: '结束面试' }).click();
  await dialogTitled(page, '结束本次模拟面试？').getByRole('button', { name: '删除此次面试' }).click();
  await expect(page.getByRole('button', { name: '检测摄像头与声音' })).toBeVisible();
  await expect(page.getByText('摄像头预览')).toBeHidden();
  await expect(page.getByRole('button', { name: '开始模拟面试' })).toBeDisabled();
});

test('a quick click before any block is captured sends nothing', async ({ page, request, mobile }) => {
  answerPrompts(page);
  await openInterviewPage(page, request, mobile);
  await passDeviceCheck(page);
  const talk = await startVoiceInterview(page, { interviewerVoice: false });
  let uploads = 0;
  page.on('request', (sent) => {
    if (sent.url().includes('/transcribe/')) uploads += 1;
  });
  await talk.hover();
  await page.mouse.down();
  await page.mouse.up();
  await expect(page.getByRole('alert')).toContainText('录音内容为空，请按住按钮说话后再松开');
  await expect(talk).toHaveText('按住说话');
  expect(uploads).toBe(0);
});

test.describe('without a recogniser', () => {
  // The run's shared service, started without speech recognition.
  test.use({ baseURL: `http://127.0.0.1:${process.env.QUREL_E2E_PORT}` });

  test('a voice interview is refused with its reason in the banner, and none is created', async ({ page, request, mobile }) => {
    answerPrompts(page);
    const token = await openInterviewPage(page, request, mobile);
    await passDeviceCheck(page);
    await page.getByRole('button', { name: '开始模拟面试' }).click();
    await expect(page.getByRole('alert').locator('.message-banner-text')).toHaveText('本地服务未配置语音识别服务，请改用对话面试');
    await page.screenshot({ path: 'test-results/screens/voice-no-recogniser.png' });
    await expect(page.getByRole('heading', { name: 'AI 模拟面试' })).toBeVisible();
    await expect(page.locator('.interview-room')).toHaveCount(0);
    expect(await api(request, token, 'GET', 'interviews/')).toEqual([]);
  });
});
