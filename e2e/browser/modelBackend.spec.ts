import type { Page } from '@playwright/test';
import { modelSettingsFromEnv } from '../../local-service/src/ai/model/settings.ts';
import { speechSettingsFromEnv } from '../../local-service/src/speech/settings.ts';
import { chatReply, errorReply, formOf, transcriptionReply, type ModelServer, type ReceivedRequest } from '../../testing/modelServer.ts';
import { expect, signIn } from './fixtures';
import { answerPrompts, dialogTitled, finishInterview, JD, passDeviceCheck } from './interviewFlow';
import { fakeMediaLaunch, spokenWav, withPrivateService } from './privateService';

// The whole app with one loopback server as its model and its recogniser, set up through the
// service's own settings: what the user sees is what the model answered, and the user's spoken
// answer reaches the model as the recogniser's text.
const MODEL = 'qurel-chat-test';
const MODEL_KEY = 'sk-model-e2e-5f3a9c';
const ASR_KEY = 'sk-asr-e2e-81d07b';
const SPOKEN = '我在上一家公司负责前端性能优化，把首屏时间降到了一点二秒。';

const BREAKDOWN = {
  city: '杭州',
  ai_description: '模型拆解：负责交易前端的性能与架构，看重能用数据说明优化成效的人。',
  responsibilities: ['负责 Web 前端架构设计与性能优化', '与产品、设计协作完成核心业务功能'],
  requirements: ['熟悉 TypeScript、React 与浏览器原理', '具备良好的沟通能力'],
  skills: ['TypeScript', 'React', '性能优化'],
};
const OPENING = '你好，我是今天的面试官。请先做一个简短的自我介绍。';
const FOLLOW_UP = '一点二秒是怎么量出来的？你具体做了哪几项优化？';
const REVIEW = {
  answer_reviews: [{ answer: 1, score: 80, reason: '“把首屏时间降到了一点二秒”，结果清楚，缺少手段' }],
  summary: '模型复盘：回答有数据支撑，但缺少方法细节。',
  dimensions: {
    professional: { score: 86, analysis: '提到“把首屏时间降到了一点二秒”，结果清楚，缺少手段。' },
    communication: { score: 80, analysis: '表达简洁。' },
    logic: { score: 74, analysis: '先说结果再说职责。' },
    job_fit: { score: 82, analysis: '性能经验与岗位相符。' },
    adaptability: { score: 68, analysis: '追问尚未回答。' },
  },
  highlights: ['用数据说明成效'],
  improvements: ['补充首屏优化的具体做法'],
};
/** The mean of the five dimension scores. */
const SCORE = 78;

/** The name of the answer schema a chat request asks for: which operation it is. */
const operationOf = (request: ReceivedRequest) =>
  (request.json as { response_format?: { json_schema?: { name?: string } } }).response_format?.json_schema?.name;

const messagesOf = (request: ReceivedRequest) => (request.json as { messages: Array<{ role: string; content: string }> }).messages;

function scriptModel(loopback: ModelServer): void {
  loopback.on('/chat/completions', (request) => {
    switch (operationOf(request)) {
      case 'jd_breakdown':
        return chatReply(BREAKDOWN);
      case 'interviewer_turn':
        // Follows up once it has heard the answer.
        return chatReply(messagesOf(request)[1].content.includes(SPOKEN) ? { action: 'follow_up', message: FOLLOW_UP } : { action: 'question', message: OPENING });
      case 'interview_review':
        return chatReply(REVIEW, { prompt_tokens: 900, completion_tokens: 300 });
      default:
        return errorReply(400, `unexpected operation ${operationOf(request)}`);
    }
  });
  loopback.on('/audio/transcriptions', () => transcriptionReply(SPOKEN));
}

const test = withPrivateService((loopback) => {
  scriptModel(loopback);
  const env = {
    LOCAL_SERVICE_AI_BASE_URL: loopback.baseURL,
    LOCAL_SERVICE_AI_API_KEY: MODEL_KEY,
    LOCAL_SERVICE_AI_MODEL: MODEL,
    LOCAL_SERVICE_ASR_BASE_URL: loopback.baseURL,
    LOCAL_SERVICE_ASR_API_KEY: ASR_KEY,
    LOCAL_SERVICE_ASR_MODEL: 'qurel-asr-test',
  };
  return { ai: modelSettingsFromEnv(env), speech: speechSettingsFromEnv(env) };
});

test.use({ launchOptions: fakeMediaLaunch(spokenWav('model-backend', SPOKEN)) });
test.setTimeout(150_000);

function nav(page: Page, label: string) {
  return page.getByRole('navigation', { name: '主导航' }).getByRole('button', { name: label });
}

test('a job broken down, a voice interview led and reviewed by the model, the answers recognised', async ({ page, mobile, backend }) => {
  const { loopback, log } = backend;
  const earlier = loopback.requests.length;
  const received = (path: string) => loopback.requests.slice(earlier).filter((request) => request.path === path);
  const prompts = answerPrompts(page);
  // Without the interviewer's voice the talk button is free as soon as a reply is in; the voice is tested elsewhere.
  await page.addInitScript(() => localStorage.setItem('qurel.autoVoice', 'false'));
  await signIn(page, mobile);

  // The endpoint first refuses the key, quoting it back as some providers do.
  loopback.queue('/chat/completions', errorReply(401, `Incorrect API key provided: ${MODEL_KEY}`));
  await nav(page, '岗位管理').click();
  await page.getByRole('button', { name: '新建岗位' }).click();
  const editor = page.getByRole('dialog');
  await editor.getByLabel(/岗位名称/).fill('前端工程师');
  await editor.getByLabel(/完整岗位 JD/).fill(JD);
  await editor.getByRole('button', { name: '保存岗位' }).click();
  await expect.poll(() => prompts).toEqual([`AI 服务暂时不可用：${new URL(loopback.baseURL).host} 返回 HTTP 401（身份验证失败，请检查 API 密钥）`]);
  await expect(editor.getByRole('heading', { name: '新建目标岗位' })).toBeVisible();
  await editor.getByRole('button', { name: '保存岗位' }).click();
  await expect(page.getByRole('dialog')).toHaveCount(0);
  await expect(page.locator('.job-row')).toHaveCount(1);
  await page.locator('.job-row').getByRole('button', { name: /前端工程师/ }).click();
  const detail = page.getByRole('dialog');
  await expect(detail.getByText(BREAKDOWN.ai_description)).toBeVisible();
  await expect(detail.getByText('性能优化', { exact: true })).toBeVisible();
  await detail.getByRole('button', { name: '关闭' }).click();

  await nav(page, '模拟面试').click();
  await expect(page.getByRole('heading', { name: 'AI 模拟面试' })).toBeVisible();
  await passDeviceCheck(page);
  await page.getByRole('button', { name: '开始模拟面试' }).click();
  await expect(page.getByRole('heading', { name: '语音模拟面试进行中' })).toBeVisible();
  expect(prompts.slice(1)).toEqual(['语音面试已准备好，确定正式开始吗？']);
  const talk = page.locator('.voice-hold');
  await expect(talk).toHaveText('按住说话', { timeout: 30_000 });
  await page.getByRole('button', { name: '显示文字' }).click();
  const bubbles = page.locator('.interview-message .interview-bubble');
  await expect(bubbles).toHaveText([OPENING]);

  await talk.hover();
  await page.mouse.down();
  await expect(talk).toHaveAttribute('data-recording', 'true');
  await page.waitForTimeout(1500);
  await page.mouse.up();
  // Without the interviewer's voice a take waits for the user to confirm its recognised text.
  const strip = page.getByRole('group', { name: '识别结果' });
  await expect(strip.getByRole('paragraph')).toHaveText(SPOKEN, { timeout: 30_000 });
  await strip.getByRole('button', { name: '确认并发送' }).click();
  await expect(bubbles).toHaveText([OPENING, SPOKEN, FOLLOW_UP], { timeout: 30_000 });

  await finishInterview(page);
  await expect(page.getByRole('heading', { name: '最近面试' })).toBeVisible();
  const entry = page.locator('.records-entry').first();
  await expect(entry).toContainText('已复盘');
  await expect(entry.locator('.score-ring')).toContainText(String(SCORE));
  await entry.click();
  const review = dialogTitled(page, '面试复盘');
  await expect(review.locator('.stat-tile', { hasText: '综合评分' }).locator('.stat-tile-value')).toHaveText(String(SCORE));
  const professional = review.locator('.records-dimension-lines li').first();
  await expect(professional).toHaveText(`专业能力 · 86${REVIEW.dimensions.professional.analysis}`);
  await expect(review.getByText(REVIEW.summary)).toBeVisible();
  await expect(review.getByText(REVIEW.improvements[0])).toBeVisible();
  await page.screenshot({ path: 'test-results/screens/model-backend-review.png' });
  await review.getByRole('button', { name: '关闭' }).click();

  // The tokens the model reported: the breakdown, two turns and the review; the refusal costs none.
  await nav(page, '用量统计').click();
  await expect(page.locator('.stat-tile', { hasText: 'Token 总用量' })).toHaveText('Token 总用量1,560');

  // What the model was asked: the refused call, then each operation once per step of the user.
  const chats = received('/chat/completions');
  expect(chats.map(operationOf)).toEqual(['jd_breakdown', 'jd_breakdown', 'interviewer_turn', 'interviewer_turn', 'interview_review']);
  for (const chat of chats) {
    expect(chat.headers.authorization).toBe(`Bearer ${MODEL_KEY}`);
    expect((chat.json as { model: string }).model).toBe(MODEL);
    expect((chat.json as { response_format: { type: string; json_schema: { strict: boolean } } }).response_format).toMatchObject({ type: 'json_schema', json_schema: { strict: true } });
    const [system, user] = messagesOf(chat);
    expect([system.role, user.role]).toEqual(['system', 'user']);
    expect(system.content).not.toContain(SPOKEN);
  }
  expect(messagesOf(chats[1])[1].content).toContain('与产品、设计协作完成核心业务功能');
  expect(messagesOf(chats[2])[1].content).not.toContain(SPOKEN);
  for (const chat of chats.slice(3)) expect(messagesOf(chat)[1].content).toContain(SPOKEN);

  const takes = received('/audio/transcriptions');
  expect(takes).toHaveLength(1);
  expect(takes[0].headers.authorization).toBe(`Bearer ${ASR_KEY}`);
  const form = await formOf(takes[0]);
  expect([form.get('model'), form.get('language')]).toEqual(['qurel-asr-test', 'zh']);

  expect(log.some((line) => line.includes('返回 HTTP 401（身份验证失败，请检查 API 密钥）'))).toBe(true);
  for (const text of [MODEL_KEY, ASR_KEY, 'Incorrect API key']) expect(log.join('\n')).not.toContain(text);
});
