import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { InterviewRecord, JobRecord, QuestionRecord, TokenUsageReport } from '../../../contract/records/index.ts';
import { SAMPLE_JD } from '../../../testing/fixtures.ts';
import { chatReply, errorReply, startModelServer, type ModelServer, type Reply } from '../../../testing/modelServer.ts';
import { startService, type TestService } from '../../../testing/service.ts';
import { GATED_BY_TOKENS, type UsageSource } from '../usage.ts';

const FIELDS = { title: '高级前端工程师', company: '星河科技', jd_text: SAMPLE_JD };
const PROFILE = { name: '张三', target_title: '前端工程师', work: [{ id: 'w1', name: '星河科技', role: '前端工程师', content: '用 React 搭建组件库' }] };
const BREAKDOWN = chatReply({ city: '上海', ai_description: '前端岗位', responsibilities: ['负责前端架构'], requirements: ['3 年经验'], skills: ['React'] });

const usedOf = (report: TokenUsageReport, source: UsageSource) => report.items?.find((item) => item.source === source)?.total ?? 0;

/** A signed-in user of a test service, with what the metering tests read back. */
function user(service: () => TestService, mobile: string) {
  let token = '';
  const call = <T>(method: string, route: string, body?: unknown) => service().call<T>(method, route, body, token);
  return {
    mobile,
    call,
    signIn: async () => {
      token = await service().signIn(mobile);
    },
    usage: async () => (await call<TokenUsageReport>('GET', 'analyses/token-usage/')).data,
    tokensUsed: async () => (await call<{ token_used: number }>('GET', 'quota/')).data.token_used,
    setQuota: (settings: Record<string, number>) => service().call('POST', '/dev/quota', { mobile, ...settings }),
  };
}

describe('metered AI work with a model', () => {
  let model: ModelServer;
  let service: TestService;
  const spent = user(() => service, '13600000001');
  const paying = user(() => service, '13600000002');
  let job: JobRecord;
  let question: QuestionRecord;
  let ownQuestion: QuestionRecord;
  const chats = () => model.requestsTo('/chat/completions').length;

  beforeAll(async () => {
    model = await startModelServer();
    service = await startService({ ai: { baseURL: model.baseURL, apiKey: 'sk-test-metered', model: 'qurel-test-model', jsonMode: 'json_schema' } });
    await spent.signIn();
    await paying.signIn();
    model.queue('/chat/completions', BREAKDOWN);
    job = (await spent.call<JobRecord>('POST', 'jobs/', FIELDS)).data;
    question = (await spent.call<QuestionRecord>('POST', 'questions/', { job: job.id, content: '请做一个自我介绍。' })).data;
    await spent.call('POST', 'resumes/create-online/', { parsed_data: PROFILE });
    await spent.setQuota({ token_used: 500, token_limit: 500 });
    ownQuestion = (await paying.call<QuestionRecord>('POST', 'questions/', { content: '你最大的优点是什么？' })).data;
  });
  afterAll(async () => {
    await service.close();
    await model.close();
  });

  const gated: [string, UsageSource, () => Promise<{ status: number; msg: string }>][] = [
    ['JD recognition', 'jd_organize', () => spent.call('POST', 'jobs/recognize-jd/', { text: SAMPLE_JD })],
    ['a new job the model breaks down', 'jd_organize', () => spent.call('POST', 'jobs/', FIELDS)],
    ['a smart answer', 'smart_answer', () => spent.call('POST', `jobs/${job.id}/smart-answer/`, { question: '自我介绍怎么说？', history: [] })],
    ['a model answer', 'smart_answer', () => spent.call('POST', `questions/${question.id}/ai-answer/`)],
    ['an answer analysis', 'smart_answer', () => spent.call('POST', `questions/${question.id}/analyze-answer/`, { answer: '我叫张三，做了五年前端。' })],
    ['smart-fill', 'resume_analysis', () => spent.call('POST', 'resumes/smart-fill/', { text: '张三，前端工程师，五年经验，熟悉 React 与 TypeScript。' })],
    ['a resume analysis', 'resume_analysis', () => spent.call('POST', 'resumes/analyze-text/', { text: JSON.stringify(PROFILE) })],
    ['an optimisation', 'resume_optimize', () => spent.call('POST', 'resumes/optimize-profile/', { profile: { sections: [{ title: '工作', content: '负责前端开发' }] } })],
    ['a match analysis', 'job_match', () => spent.call('POST', 'analyses/generate-match/', { job: job.id })],
    ['question generation', 'question_generate', () => spent.call('POST', 'questions/generate/', { job: job.id, category: 'predicted', count: 5 })],
  ];

  it('has a refusal case for every gated source', () => {
    const sources = Object.entries(GATED_BY_TOKENS).filter(([, isGated]) => isGated).map(([source]) => source);
    expect(new Set(gated.map(([, source]) => source))).toEqual(new Set(sources));
  });

  it.each(gated)('refuses %s once the tokens are used up, without asking the model or charging', async (_case, _source, send) => {
    const before = { chats: chats(), usage: (await spent.usage()).total, used: await spent.tokensUsed() };
    expect(await send()).toMatchObject({ status: 402, msg: expect.stringContaining('已用完') });
    expect({ chats: chats(), usage: (await spent.usage()).total, used: await spent.tokensUsed() }).toEqual(before);
  });

  it.each<[string, Reply, { status: number }, number]>([
    ['an answer once, by the tokens the model reported', chatReply({ answer: '真诚、有条理。' }, { prompt_tokens: 300, completion_tokens: 33 }), { status: 200 }, 333],
    ['nothing for a call that failed', errorReply(400, 'bad request'), { status: 502 }, 0],
  ])('charges %s', async (_case, answer, outcome, charged) => {
    const before = { usage: usedOf(await paying.usage(), 'smart_answer'), used: await paying.tokensUsed() };
    model.queue('/chat/completions', answer);
    expect(await paying.call('POST', `questions/${ownQuestion.id}/ai-answer/`)).toMatchObject(outcome);
    expect(usedOf(await paying.usage(), 'smart_answer') - before.usage).toBe(charged);
    expect((await paying.tokensUsed()) - before.used).toBe(charged);
  });
});

describe('metered AI work on the built-in engine', () => {
  let service: TestService;
  const spent = user(() => service, '13600000011');

  beforeAll(async () => {
    service = await startService();
    await spent.signIn();
    await spent.setQuota({ token_used: 500, token_limit: 500, interview_minutes_remaining: 30 });
  });
  afterAll(() => service.close());

  it('goes on past used-up tokens where the work is free or ungated, and charges what is not free', async () => {
    // The built-in engine's breakdown costs nothing, so it is neither gated nor charged.
    const job = await spent.call<JobRecord>('POST', 'jobs/', FIELDS);
    expect(job.status).toBe(200);
    expect(await spent.call('POST', 'jobs/recognize-jd/', { text: SAMPLE_JD })).toMatchObject({ status: 402, msg: expect.stringContaining('已用完') });

    // An interview is bounded by its minutes: its turns and its review go on and are charged.
    const interview = (await spent.call<InterviewRecord>('POST', 'interviews/', { job: job.data.id, interview_type: 'text' })).data;
    expect((await spent.call('POST', `interviews/${interview.id}/reply/`, { answer: '' })).status).toBe(200);
    expect((await spent.call('POST', `interviews/${interview.id}/reply/`, { answer: '我负责过组件库，首屏时间降低了 40%。' })).status).toBe(200);
    expect((await spent.call<InterviewRecord>('POST', `interviews/${interview.id}/finish/`, {})).data.status).toBe('completed');

    const usage = await spent.usage();
    expect(usedOf(usage, 'interview_chat')).toBeGreaterThan(0);
    expect(usedOf(usage, 'interview_review')).toBeGreaterThan(0);
    expect(usedOf(usage, 'jd_organize')).toBe(0);
    expect(await spent.tokensUsed()).toBe(500 + usage.total!);
  });
});
