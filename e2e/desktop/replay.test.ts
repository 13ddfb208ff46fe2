// A spoken answer heard again in the real window's review: WebKit's mock microphone gives one held
// take, the recogniser on loopback answers a text with filler words, and the review plays the audio
// kept in the window's own IndexedDB from its start and from a filler word's mark.
import { mkdirSync, writeFileSync } from 'node:fs';
import { expect, it } from 'vitest';
import { windowWithRecogniser } from '../../testing/desktop/recogniser';
import { holdTake, passVoiceCheck, startVoiceInterview } from '../../testing/desktop/voiceRoom';
import { until } from '../../testing/desktop/webdriver';

const SMS_CODE = '246803';
const MOBILE = '13700002224';
const RECOGNISED = '嗯，我负责过前端性能优化。那个，首屏时间降低了百分之四十。';

const { desktop } = windowWithRecogniser(SMS_CODE, RECOGNISED);

interface Started {
  offset: number;
  rate: number;
  length: number;
}

it('plays a spoken answer back in the review, from its start and from a mark on its timeline', async () => {
  const { token, user } = await desktop.service.signIn(MOBILE);
  await desktop.service.call('jobs/', { title: '前端工程师', company: '知行科技', jd_text: '负责 Web 前端架构设计与性能优化，熟悉 TypeScript 与 React。', source: 'manual' }, token);

  const s = await desktop.open();
  await s.signInWith(token, user);
  const clickButton = (label: string, scope?: string) => s.clickButton(label, scope);
  await passVoiceCheck(s);
  await startVoiceInterview(s);

  await holdTake(s, 4000);
  await s.untilText('.voice-hold', '按住说话', 'the transcription and reply', 60_000);

  await until(async () => ((await clickButton('结束面试')) ? true : undefined), 'the end button');
  await until(async () => ((await clickButton('结束并生成复盘')) ? true : undefined), 'the end confirmation');
  await until(async () => ((await s.execute<boolean>(`const e = document.querySelector('.records-entry'); if (e) e.click(); return Boolean(e);`)) ? true : undefined), 'the records list', 60_000);
  const answer = `document.querySelector('[role="dialog"] .replay-answer')`;
  await until(async () => ((await s.execute<boolean>(`return Boolean(${answer}?.querySelector('.replay-play'))`)) ? true : undefined), 'the replay with its play button', 30_000);

  // The marks of both filler words, in time order, each with its tooltip.
  const chips = await s.execute<Array<{ text: string; title: string }>>(
    `return [...${answer}.querySelectorAll('.replay-marks button')].map((chip) => ({ text: chip.textContent, title: chip.title }))`,
  );
  const fillers = chips.filter((chip) => chip.text.includes('口头禅'));
  expect(fillers.map((chip) => chip.text.slice(6))).toEqual(['口头禅「嗯」', '口头禅「那个」']);
  for (const chip of fillers) expect(chip.title).toContain('估算');

  await s.execute(`
    window.__started = [];
    const start = AudioBufferSourceNode.prototype.start;
    AudioBufferSourceNode.prototype.start = function (when, offset, duration) {
      if (this.buffer) window.__started.push({ offset: offset || 0, rate: this.buffer.sampleRate, length: this.buffer.length });
      return start.apply(this, arguments);
    };`);
  const timer = () => s.execute<string>(`return ${answer}.querySelector('.replay-time').textContent`);
  const ending = (await timer()).slice(-5);
  await s.execute(`${answer}.querySelector('.replay-play').click()`);
  await until(async () => ((await s.execute<string>(`return ${answer}.querySelector('.replay-play').getAttribute('aria-label')`)) === '暂停' ? true : undefined), 'the pause button');
  await until(async () => ((await timer()) !== `00:00 / ${ending}` ? true : undefined), 'the play position to move', 10_000);
  const [fromStart] = await s.execute<Started[]>('return window.__started');
  expect(fromStart).toEqual({ offset: 0, rate: 16000, length: expect.any(Number) });
  expect(fromStart.length).toBeGreaterThanOrEqual(3 * 16000);

  const dir = 'test-results/screens';
  mkdirSync(dir, { recursive: true });
  await s.execute(`${answer}.scrollIntoView({ block: 'center' })`);
  writeFileSync(`${dir}/replay-desktop.png`, await s.screenshot());

  // The pin of 那个 on the track plays from its own time: where the pin stands on the take.
  const pin = `[...${answer}.querySelectorAll('.replay-track button')].find((button) => button.getAttribute('aria-label') === arguments[0])`;
  const label = `从${fillers[1].text}处播放`;
  const left = await s.execute<number>(`return parseFloat(${pin}.style.left)`, label);
  expect(left).toBeGreaterThan(0);
  await s.execute(`${pin}.click()`, label);
  const fromMark = await until(async () => (await s.execute<Started[]>('return window.__started'))[1], 'the play from the mark');
  expect(fromMark.offset).toBeCloseTo(((left / 100) * fromMark.length) / 16000, 2);

  await s.execute(`${answer}.querySelector('button[aria-label="停止"]').click()`);
  await until(async () => ((await timer()) === `00:00 / ${ending}` ? true : undefined), 'the stop');
}, 300_000);
