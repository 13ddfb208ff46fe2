import type { Page } from '@playwright/test';
import type { InterviewRecord } from '../../contract/records/interviews';
import { formOf, transcriptionReply } from '../../testing/modelServer.ts';
import { api, expect } from './fixtures';
import { answerPrompts, dialogTitled, openInterviewPage, passDeviceCheck, startVoiceInterview } from './interviewFlow';
import { fakeMediaLaunch, spokenWav, withPrivateService } from './privateService';

// Chromium's fake microphone speaks the answer; the recogniser on loopback mishears its technical
// term, as recognisers do, and the user corrects it in the answer box before sending.
const SPOKEN = '嗯，我用卡夫卡做过订单消息的削峰。';
const MISHEARD = '嗯，我用卡夫卡做过订单消息的消峰。';
// The correction also drops the filler word: the answer's figures must still count the one spoken.
const CORRECTED = '我用 Kafka 做过订单消息的削峰。';

const test = withPrivateService((recogniser) => {
  recogniser.on('/audio/transcriptions', () => transcriptionReply(MISHEARD));
  return { speech: { recognizer: { baseURL: recogniser.baseURL, apiKey: 'sk-check-test', model: 'qurel-asr' }, voice: null } };
});

test.use({ launchOptions: fakeMediaLaunch(spokenWav('checked-takes', SPOKEN)) });
test.setTimeout(120_000);

/** Passes the voice check and starts the interview with the interviewer's voice off, so talking is free at once. */
async function startQuietInterview(page: Page): Promise<void> {
  await passDeviceCheck(page);
  await startVoiceInterview(page, { interviewerVoice: false });
}

async function holdToTalk(page: Page, millis: number): Promise<void> {
  const talk = page.locator('.voice-hold');
  await talk.hover();
  const answered = page.waitForResponse((response) => response.url().includes('/transcribe/'));
  await page.mouse.down();
  await expect(talk).toHaveText('松开结束录音');
  await page.waitForTimeout(millis);
  await page.mouse.up();
  await answered;
}

/** Counts the answers the page sends to the interviewer from now on. */
function countReplies(page: Page): () => number {
  let sent = 0;
  page.on('request', (request) => {
    if (request.url().includes('/reply/') && request.method() === 'POST') sent += 1;
  });
  return () => sent;
}

test('a misheard take is corrected in the answer box: the corrected text is the answer, the figures are the take\'s', async ({ page, request, mobile, backend }) => {
  answerPrompts(page);
  const token = await openInterviewPage(page, request, mobile);

  // The user's own term, kept in settings, leads the words the recogniser is told to expect.
  await page.getByRole('button', { name: '设置', exact: true }).click();
  await page.getByRole('button', { name: '常用术语' }).click();
  const glossary = dialogTitled(page, '常用术语');
  await glossary.getByLabel('添加术语').fill('削峰填谷');
  await glossary.getByLabel('添加术语').press('Enter');
  await glossary.getByLabel('添加术语').fill('Kafka');
  await glossary.getByRole('button', { name: '添加' }).click();
  await glossary.getByLabel('添加术语').fill('kafka');
  await glossary.getByRole('button', { name: '添加' }).click();
  await expect(glossary.getByRole('list', { name: '我的常用术语' }).getByRole('listitem')).toHaveText(['削峰填谷', 'Kafka']);
  await expect(glossary.getByText('已添加 2 / 50 个')).toBeVisible();
  await page.screenshot({ path: 'test-results/screens/glossary-dialog.png' });
  await glossary.getByRole('button', { name: '关闭' }).click();

  await page.getByRole('navigation', { name: '主导航' }).getByRole('button', { name: '模拟面试' }).click();
  const setting = page.getByRole('switch', { name: '识别后先确认再发送' });
  await expect(setting).toHaveAttribute('aria-checked', 'false');
  await setting.click();
  await expect(setting).toHaveAttribute('aria-checked', 'true');
  await page.screenshot({ path: 'test-results/screens/checked-takes-setup.png' });
  await startQuietInterview(page);
  const replies = countReplies(page);

  // The first take is recorded again: its text goes, nothing is sent, and holding to talk is back.
  await holdToTalk(page, 1500);
  const box = page.getByRole('textbox', { name: '识别结果' });
  await expect(box).toHaveValue(MISHEARD);
  await expect(page.locator('.voice-hold')).toBeHidden();
  await page.getByRole('button', { name: '重新录音' }).click();
  await expect(box).toBeHidden();
  await expect(page.locator('.voice-hold')).toHaveText('按住说话');

  // The second take is corrected, then sent.
  await holdToTalk(page, 2500);
  await expect(box).toHaveValue(MISHEARD);
  await expect(box).toBeFocused();
  await box.fill(`  ${CORRECTED}\n`);
  await page.screenshot({ path: 'test-results/screens/checked-takes-answer-box.png' });
  expect(replies()).toBe(0);
  await page.getByRole('button', { name: '发送' }).click();
  await expect(box).toBeHidden();
  await expect(page.locator('.voice-hold')).toHaveText('按住说话', { timeout: 30_000 });
  expect(replies()).toBe(1);

  const [interview] = await api<InterviewRecord[]>(request, token, 'GET', 'interviews/');
  const stored = await api<InterviewRecord>(request, token, 'GET', `interviews/${interview.id}/`);
  expect((stored.transcript ?? []).filter((message) => message.role === 'user').map((message) => message.content)).toEqual([CORRECTED]);

  // The figures under the answer are those of the take: the filler word spoken counts, though corrected away.
  await page.getByRole('button', { name: '显示文字' }).click();
  const mine = page.locator('.interview-message-user');
  await expect(mine.locator('.interview-bubble')).toHaveText(CORRECTED);
  await expect(mine.locator('.delivery-line')).toHaveText(/停顿 \d+ 次.*· 口头禅 1 次/);
  await page.screenshot({ path: 'test-results/screens/checked-takes-sent.png' });

  const takes = backend.loopback.requestsTo('/audio/transcriptions');
  expect(takes).toHaveLength(2);
  for (const take of takes) {
    const prompt = String((await formOf(take)).get('prompt'));
    expect(prompt.startsWith('削峰填谷、Kafka、')).toBe(true);
    expect(prompt).toContain('TypeScript');
    expect(prompt).toContain('React');
  }

  await page.getByRole('button', { name: '结束面试' }).click();
  await dialogTitled(page, '结束本次模拟面试？').getByRole('button', { name: '删除此次面试' }).click();
});

test('with the setting off, a take goes at once as before, and the choice stays on this machine', async ({ page, request, mobile }) => {
  answerPrompts(page);
  await openInterviewPage(page, request, mobile);
  const setting = page.getByRole('switch', { name: '识别后先确认再发送' });
  await setting.click();
  await page.reload();
  await page.getByRole('navigation', { name: '主导航' }).getByRole('button', { name: '模拟面试' }).click();
  await expect(setting).toHaveAttribute('aria-checked', 'true');
  await setting.click();
  await expect(setting).toHaveAttribute('aria-checked', 'false');
  // Typed answers need no check: the setting belongs to the spoken forms.
  await page.getByRole('radio', { name: /视频面试/ }).click();
  await expect(setting).toHaveAttribute('aria-checked', 'false');
  await page.getByRole('radio', { name: /对话面试/ }).click();
  await expect(setting).toHaveCount(0);
  await page.getByRole('radio', { name: /语音面试/ }).click();

  await startQuietInterview(page);
  const replies = countReplies(page);
  await holdToTalk(page, 1500);
  await expect.poll(replies).toBe(1);
  await expect(page.getByRole('textbox', { name: '识别结果' })).toHaveCount(0);
  await page.getByRole('button', { name: '显示文字' }).click();
  await expect(page.locator('.interview-message-user .interview-bubble')).toHaveText(MISHEARD);

  await page.getByRole('button', { name: '结束面试' }).click();
  await dialogTitled(page, '结束本次模拟面试？').getByRole('button', { name: '删除此次面试' }).click();
});
