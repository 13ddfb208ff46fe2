// A misheard take corrected in the real window: with "识别后先确认再发送" on, WebKit's mock microphone
// gives a take whose recognised text waits in the answer box; the user fixes the technical term the
// recogniser on loopback misheard, and the corrected text is the answer the service keeps.
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { expect, it } from 'vitest';
import type { InterviewRecord } from '../../contract/records/interviews';
import { formOf } from '../../testing/modelServer.ts';
import { windowWithRecogniser } from '../../testing/desktop/recogniser';
import { holdTake, passVoiceCheck, startVoiceInterview } from '../../testing/desktop/voiceRoom';
import { ROOT, until } from '../../testing/desktop/webdriver';

const SMS_CODE = '246803';
const MOBILE = '13700003333';
const MISHEARD = '嗯，我用卡夫卡做过订单消息的削峰。';
const CORRECTED = '我用 Kafka 做过订单消息的削峰。';

const { desktop, recogniser } = windowWithRecogniser(SMS_CODE, MISHEARD);

it('corrects a misheard take in the answer box before sending it', async () => {
  const { token, user } = await desktop.service.signIn(MOBILE);
  await desktop.service.call('jobs/', { title: '后端工程师', company: '知行科技', jd_text: '负责订单系统的微服务开发，熟悉 Go 与 Redis。', source: 'manual' }, token);

  const s = await desktop.open();
  await s.signInWith(token, user);
  const value = (selector: string) => s.execute<string | null>('const found = document.querySelector(arguments[0]); return found && found.value', selector);
  const screens = join(ROOT, 'test-results/screens');
  mkdirSync(screens, { recursive: true });
  const screenshot = async (name: string) => writeFileSync(join(screens, name), await s.screenshot());

  // The glossary, kept in settings, through real key events.
  await until(async () => ((await s.clickButton('设置')) ? true : undefined), 'the settings button', 30_000);
  await until(async () => ((await s.clickButton('常用术语')) ? true : undefined), 'the glossary row');
  await until(async () => ((await s.text('.settings-glossary-add input')) !== null ? true : undefined), 'the glossary dialog');
  await s.type('.settings-glossary-add input', 'Kafka\uE007');
  await s.untilText('.settings-glossary-term', 'Kafka', 'the added term');
  await s.click('[aria-label="关闭"]');

  await passVoiceCheck(s, () => s.click('[role="switch"][aria-label="识别后先确认再发送"]'));
  expect(await s.execute<string | null>('return document.querySelector(\'[role="switch"]\').getAttribute("aria-checked")')).toBe('true');

  await startVoiceInterview(s);

  await holdTake(s, 1500);

  // The recognised text waits, editable; nothing has gone to the interviewer yet.
  expect(await until(async () => (await value('.voice-answer-text')) ?? undefined, 'the answer box', 60_000)).toBe(MISHEARD);
  expect(await s.text('.voice-hold')).toBeNull();
  await s.execute(
    `const box = document.querySelector('.voice-answer-text');
     Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, 'value').set.call(box, arguments[0]);
     box.dispatchEvent(new Event('input', { bubbles: true }));`,
    ` ${CORRECTED} `,
  );
  await until(async () => ((await value('.voice-answer-text')) === ` ${CORRECTED} ` ? true : undefined), 'the corrected text');
  await screenshot('desktop-corrected-take.png');
  const [before] = await desktop.service.call<InterviewRecord[]>('interviews/', undefined, token);
  expect((before.transcript ?? []).filter((message) => message.role === 'user')).toEqual([]);

  await s.clickButton('发送');
  await s.untilText('.voice-hold', '按住说话', 'the reply', 60_000);
  await s.clickButton('显示文字');
  expect(await until(async () => (await s.text('.interview-message-user .interview-bubble')) ?? undefined, 'the sent answer')).toBe(CORRECTED);
  // The answer's figures are the take's: the filler word was spoken, though corrected away.
  expect(await until(async () => (await s.text('.interview-message-user .delivery-line')) ?? undefined, 'the delivery line')).toContain('口头禅 1 次');
  await screenshot('desktop-corrected-sent.png');

  const stored = await desktop.service.call<InterviewRecord>(`interviews/${before.id}/`, undefined, token);
  expect((stored.transcript ?? []).filter((message) => message.role === 'user').map((message) => message.content)).toEqual([CORRECTED]);
  const [take] = recogniser().requestsTo('/audio/transcriptions');
  const prompt = String((await formOf(take)).get('prompt'));
  expect(prompt.startsWith('Kafka、')).toBe(true);
  expect(prompt).toContain('Redis');
}, 240_000);
