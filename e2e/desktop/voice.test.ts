// A voice interview in the real window: WebKit's mock microphone and camera (the host turns them on
// under automation) go through the device check and one held take, which the local service hands
// to a recogniser on loopback.
import { expect, it } from 'vitest';
import { formOf } from '../../testing/modelServer.ts';
import { windowWithRecogniser } from '../../testing/desktop/recogniser';
import { holdTake, passVoiceCheck, startVoiceInterview } from '../../testing/desktop/voiceRoom';
import { until } from '../../testing/desktop/webdriver';

const SMS_CODE = '246802';
const MOBILE = '13700002222';
const RECOGNISED = '我负责过前端性能优化，首屏时间降低了百分之四十。';

const { desktop, recogniser } = windowWithRecogniser(SMS_CODE, RECOGNISED);

it('runs the device check and sends one held take for transcription', async () => {
  const { token, user } = await desktop.service.signIn(MOBILE);
  await desktop.service.call('jobs/', { title: '前端工程师', company: '知行科技', jd_text: '负责 Web 前端架构设计与性能优化，熟悉 TypeScript 与 React。', source: 'manual' }, token);

  const s = await desktop.open();
  await s.signInWith(token, user);
  const clickButton = (label: string, scope?: string) => s.clickButton(label, scope);
  await passVoiceCheck(s, async () => {
    // Notes every decoded playback: the interviewer is heard only if the window lets sound start
    // without a fresh user gesture.
    await s.execute(`
      window.__played = [];
      const start = AudioBufferSourceNode.prototype.start;
      AudioBufferSourceNode.prototype.start = function (...args) {
        const entry = { duration: this.buffer ? this.buffer.duration : 0, ended: false };
        window.__played.push(entry);
        this.addEventListener('ended', () => (entry.ended = true));
        return start.apply(this, args);
      };`);
  });
  expect(await s.text('.message-banner-text')).toBeNull();

  await startVoiceInterview(s);
  expect(await s.text('.interview-room h2')).toBe('语音模拟面试进行中');

  const played = await s.execute<Array<{ duration: number; ended: boolean }>>('return window.__played');
  expect(played).toHaveLength(1);
  expect(played[0].duration).toBeGreaterThan(1);
  expect(played[0].ended).toBe(true);

  await holdTake(s, 1500);
  await s.untilText('.voice-hold', '按住说话', 'the transcription and reply', 60_000);
  await clickButton('显示文字');
  const answer = await until(async () => (await s.text('.interview-message-user .interview-bubble')) ?? undefined, 'the sent answer');
  expect(answer).toBe(RECOGNISED);
  // The take's delivery is measured in the window too; the recognised sentence holds no filler words.
  const delivery = await until(async () => (await s.text('.interview-message-user .delivery-line')) ?? undefined, 'the delivery line');
  expect(delivery).toContain('口头禅 0 次');
  const [take] = recogniser().requestsTo('/audio/transcriptions');
  const wav = Buffer.from(await ((await formOf(take)).get('file') as File).arrayBuffer());
  expect([wav.toString('latin1', 0, 4), wav.readUInt32LE(24)]).toEqual(['RIFF', 16000]);
  expect(wav.length - 44).toBeGreaterThanOrEqual(32000);
}, 240_000);
