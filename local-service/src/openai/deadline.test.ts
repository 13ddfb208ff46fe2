// One AI request has one deadline, whatever its endpoints do: the SDK's retries, a second ask after a
// malformed answer and the interviewer's voice all end with it.
import { setTimeout as sleep } from 'node:timers/promises';
import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import type { InterviewReply, QuotaRecord } from '../../../contract/records/index.ts';
import type { ServiceLog } from '../log.ts';
import { startEndpointService, type EndpointService } from '../../../testing/endpointService.ts';
import { SAMPLE_JD, wav } from '../../../testing/fixtures.ts';
import { chatReply, type ModelServer, type ReceivedRequest, type Reply } from '../../../testing/modelServer.ts';
import type { TestService } from '../../../testing/service.ts';

const DEADLINE_MS = 1500;
/** What a loaded machine may add to the deadline before the answer is read. */
const SLACK_MS = 1500;
const KEY = 'sk-deadline-test';

/** Settles with the promise, or fails once `ms` have passed. */
function within<T>(promise: Promise<T>, ms: number): Promise<T> {
  return Promise.race([promise, sleep(ms).then(() => Promise.reject(new Error(`still pending after ${ms} ms`)))]);
}

async function timed<T>(work: () => Promise<T>): Promise<{ answer: T; ms: number }> {
  const start = performance.now();
  const answer = await work();
  return { answer, ms: performance.now() - start };
}

describe('the deadline of one AI request', () => {
  let started: EndpointService;
  let endpoint: ModelServer;
  let service: TestService;
  const lines: string[] = [];
  const log: ServiceLog = { info: (message) => lines.push(message), error: (message) => lines.push(message) };
  let token: string;

  beforeAll(async () => {
    started = await startEndpointService({ apiKey: KEY, mobile: '13600000201', log, deadlineMs: DEADLINE_MS });
    ({ endpoint, service, token } = started);
  });
  afterAll(() => started?.close());
  beforeEach(() => endpoint.reset());

  /** Every request the endpoint got has been closed by the service: nothing is left running. */
  const allClosed = (requests: ReceivedRequest[]) => within(Promise.all(requests.map((request) => request.closed)), 5000);

  const slowly = (ms: number, reply: Reply) => async () => {
    await sleep(ms);
    return reply;
  };

  it.each<[string, () => void]>([
    ['an endpoint that never answers', () => endpoint.on('/chat/completions', () => ({ hold: true }))],
    // Each answer alone comes in time; with the second ask they would take 2.4 s.
    ['slow answers that are no JSON, asked for twice', () => endpoint.on('/chat/completions', slowly(1200, chatReply('这不是 JSON')))],
    // The SDK waits out Retry-After without watching the request: 5 s here before its next try.
    ['a server error asking to retry after the deadline', () =>
      endpoint.on('/chat/completions', () => ({ status: 503, json: { error: { message: 'overloaded' } }, headers: { 'retry-after': '5' } }))],
  ])('ends a model call at the deadline: %s', async (_case, script) => {
    script();
    const tokensUsed = async () => (await service.call<QuotaRecord>('GET', 'quota/', undefined, token)).data.token_used;
    const before = await tokensUsed();
    const { answer, ms } = await timed(() => service.call('POST', 'jobs/recognize-jd/', { text: SAMPLE_JD }, token));
    expect(answer).toMatchObject({ status: 502, msg: 'AI 服务暂时不可用：请求超时（1.5 秒内未完成）', data: null });
    expect(ms).toBeGreaterThanOrEqual(DEADLINE_MS - 50);
    expect(ms).toBeLessThan(DEADLINE_MS + SLACK_MS);
    await allClosed(endpoint.requestsTo('/chat/completions'));
    expect(await tokensUsed()).toBe(before);
    expect(lines.at(-1)).toBe('模型调用失败（recognized_jd）：请求超时（1.5 秒内未完成）');
  });

  it('ends a recognition at the deadline', async () => {
    const interview = await started.voiceInterview();
    endpoint.on('/audio/transcriptions', () => ({ hold: true }));
    const { answer, ms } = await timed(() =>
      service.call('POST', `interviews/${interview.id}/transcribe/`, { audio_base64: wav().toString('base64') }, token),
    );
    expect(answer).toMatchObject({ status: 502, msg: '语音识别服务暂时不可用：请求超时（1.5 秒内未完成）' });
    expect(ms).toBeGreaterThanOrEqual(DEADLINE_MS - 50);
    expect(ms).toBeLessThan(DEADLINE_MS + SLACK_MS);
    await allClosed(endpoint.requestsTo('/audio/transcriptions'));
  });

  it("gives the interviewer's voice only what the model left of the deadline: the reply comes in time, unspoken", async () => {
    const interview = await started.voiceInterview();
    endpoint.on('/chat/completions', slowly(1000, chatReply({ action: 'question', message: '你好，请先做个自我介绍。' })));
    endpoint.on('/audio/speech', () => ({ hold: true }));
    const { answer, ms } = await timed(() => service.call<InterviewReply>('POST', `interviews/${interview.id}/reply/`, { answer: '' }, token));
    expect(answer).toMatchObject({ status: 200, data: { transcript: [{ role: 'assistant', content: '你好，请先做个自我介绍。' }], audio_base64: '' } });
    expect(ms).toBeLessThan(DEADLINE_MS + SLACK_MS);
    expect(endpoint.requestsTo('/audio/speech')).toHaveLength(1);
    await allClosed(endpoint.requests);
    expect(lines.at(-1)).toBe('语音合成失败，改用 espeak-ng：请求超时（1.5 秒内未完成）');
  });
});
