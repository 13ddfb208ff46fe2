import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { InterviewRecord, JobRecord } from '../../../contract/records/index.ts';
import { wav } from '../../../testing/fixtures.ts';
import { formOf, startModelServer, transcriptionReply, type ModelServer } from '../../../testing/modelServer.ts';
import { startService, type TestService } from '../../../testing/service.ts';

const JD = '岗位职责：负责支付系统的微服务开发。\n任职要求：熟悉 Go、Kafka 与 Redis。';

describe('the words the recogniser is told to expect', () => {
  let endpoint: ModelServer;
  let service: TestService;
  let alice: string;
  let bob: string;
  let aliceJob: JobRecord;

  const startVoice = async (token: string, job: JobRecord) =>
    (await service.call<InterviewRecord>('POST', 'interviews/', { job: job.id, interview_type: 'voice' }, token)).data;

  /** Transcribes a take and answers the prompt field the recogniser received (null when none was sent). */
  async function promptOf(token: string, interview: InterviewRecord, body: Record<string, unknown> = {}): Promise<unknown> {
    const before = endpoint.requestsTo('/audio/transcriptions').length;
    endpoint.queue('/audio/transcriptions', transcriptionReply('我用 Go 写过支付网关。'));
    const answer = await service.call<{ text: string }>('POST', `interviews/${interview.id}/transcribe/`, { audio_base64: wav().toString('base64'), ...body }, token);
    expect(answer).toMatchObject({ status: 200, data: { text: '我用 Go 写过支付网关。' } });
    const sent = endpoint.requestsTo('/audio/transcriptions');
    expect(sent).toHaveLength(before + 1);
    return (await formOf(sent[before])).get('prompt');
  }

  beforeAll(async () => {
    endpoint = await startModelServer();
    service = await startService({ speech: { recognizer: { baseURL: endpoint.baseURL, apiKey: 'sk-prompt-test', model: 'qurel-asr' }, voice: null } });
    alice = await service.signIn('13400000301');
    bob = await service.signIn('13400000302');
    aliceJob = (await service.call<JobRecord>('POST', 'jobs/', { title: '支付平台工程师', company: '星河科技', jd_text: JD }, alice)).data;
    await service.call('POST', 'resumes/create-online/', {
      parsed_data: { name: '李雷', projects: [{ id: 'p1', name: '对账系统', content: '用 Kafka 和 Docker 做异步对账，PostgreSQL 存账单' }] },
    }, alice);
    await service.call('POST', 'resumes/create-online/', { parsed_data: { name: '韩梅梅', projects: [{ id: 'p1', name: '推荐', content: '用 PyTorch 训练排序模型' }] } }, bob);
  });
  afterAll(async () => {
    await service.close();
    await endpoint.close();
  });

  it("puts the user's terms first, then the job's skills, then the resume's, each once", async () => {
    const interview = await startVoice(alice, aliceJob);
    const prompt = await promptOf(alice, interview, { terms: ['灰度发布', 'redis', '  幂等\n性 '] });
    expect(prompt).toBe('灰度发布、redis、幂等 性、Go、Kafka、微服务、PostgreSQL、Docker');
  });

  it('sends the job and resume skills alone when the user has no terms', async () => {
    const interview = await startVoice(alice, aliceJob);
    expect(await promptOf(alice, interview)).toBe('Go、Redis、Kafka、微服务、PostgreSQL、Docker');
    expect(await promptOf(alice, interview, { terms: [] })).toBe('Go、Redis、Kafka、微服务、PostgreSQL、Docker');
  });

  it("reads only the user's own job and resume, and sends no prompt when there is nothing to expect", async () => {
    const bobJob = (await service.call<JobRecord>('POST', 'jobs/', { title: '专员', company: '', jd_text: '负责日常工作。' }, bob)).data;
    const interview = await startVoice(bob, bobJob);
    const prompt = await promptOf(bob, interview);
    expect(prompt).toBe('PyTorch');
    const carol = await service.signIn('13400000303');
    const carolJob = (await service.call<JobRecord>('POST', 'jobs/', { title: '专员', company: '', jd_text: '负责日常工作。' }, carol)).data;
    expect(await promptOf(carol, await startVoice(carol, carolJob))).toBeNull();
  });

  it.each<[string, unknown, number, string]>([
    ['a term that is no text', ['Go', 42], 400, '常用术语格式不正确'],
    ['terms that are no list', 'Go、Redis', 400, '常用术语格式不正确'],
    ['a term longer than a glossary holds', ['术'.repeat(31)], 413, '每个常用术语不能超过 30 个字符'],
    ['more terms than a glossary holds', Array.from({ length: 51 }, (_, index) => `术语${index}`), 413, '常用术语条目过多'],
  ])('refuses %s before anything reaches the recogniser', async (_name, terms, status, msg) => {
    const interview = await startVoice(alice, aliceJob);
    const before = endpoint.requestsTo('/audio/transcriptions').length;
    const answer = await service.call('POST', `interviews/${interview.id}/transcribe/`, { audio_base64: wav().toString('base64'), terms }, alice);
    expect(answer).toMatchObject({ status, msg });
    expect(endpoint.requestsTo('/audio/transcriptions')).toHaveLength(before);
  });
});
