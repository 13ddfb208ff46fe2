import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import type { AnswerAnalysis, InterviewRecord, InterviewReply, JobRecord, QuestionRecord } from '../../../../contract/records/index.ts';
import { chatReply, startModelServer, type ModelServer, type ReceivedRequest, type Reply } from '../../../../testing/modelServer.ts';
import { startService, type TestService } from '../../../../testing/service.ts';

const JD = '后端工程师\n岗位职责：\n1. 负责订单系统的设计与开发；\n任职要求：\n1. 熟悉 Java 与 MySQL；';
const ANSWER = '我负责订单服务的拆分，用 RocketMQ 做异步削峰，下单接口的 P99 从 800ms 降到 120ms。';

interface SentBody {
  temperature?: number;
  max_tokens?: number;
  messages: Array<{ role: string; content: string }>;
  response_format: { json_schema?: { name: string; schema: { properties: Record<string, unknown> } } };
}

const body = (request: ReceivedRequest) => request.json as SentBody;
const system = (request: ReceivedRequest) => body(request).messages[0].content;

/** A completion cut off at the token limit, its JSON unfinished. */
const cutOff = (content: string): Reply => {
  const reply = chatReply(content) as { json: { choices: Array<{ finish_reason: string }> } };
  reply.json.choices[0].finish_reason = 'length';
  return reply as Reply;
};

const side = (score: number) => ({ score, evidence: '依据' });
const analysis = (strengths: string[], score = 80) => ({
  rubric: { relevance: side(score), structure: side(score), specifics: side(score), reflection: side(score) },
  summary: '回答具体。',
  strengths,
  suggestions: ['补充取舍'],
  improved_answer: '',
});

describe('the model judges by a rubric, and only by what was said', () => {
  let model: ModelServer;
  let service: TestService;
  let token: string;
  let job: JobRecord;
  let question: QuestionRecord;
  const chats = () => model.requestsTo('/chat/completions');
  const call = <T>(method: string, route: string, data?: unknown) => service.call<T>(method, route, data, token);
  const analyze = (answer = ANSWER) => call<AnswerAnalysis>('POST', `questions/${question.id}/analyze-answer/`, { answer });

  beforeAll(async () => {
    model = await startModelServer();
    service = await startService({ ai: { baseURL: model.baseURL, apiKey: '', model: 'judge', jsonMode: 'json_schema' } });
    token = await service.signIn('13500000011');
    model.queue('/chat/completions', chatReply({ city: '', ai_description: '后端岗位。', responsibilities: ['负责订单系统的设计与开发'], requirements: ['熟悉 Java 与 MySQL'], skills: ['Java', 'MySQL'] }));
    job = (await call<JobRecord>('POST', 'jobs/', { title: '后端工程师', company: '', jd_text: JD })).data;
    question = (await call<QuestionRecord>('POST', 'questions/', { job: job.id, category: 'frequent', importance: 2, content: '讲一个你做过的性能优化。', answer_guide: '' })).data;
  });
  afterAll(async () => {
    await service.close();
    await model.close();
  });
  beforeEach(() => model.reset());

  it('sends the rubric with its anchors, a low temperature and a token limit, and scores by the rubric', async () => {
    model.queue('/chat/completions', chatReply({ ...analysis(['“P99 从 800ms 降到 120ms”有量化结果']), rubric: { relevance: side(90), structure: side(70), specifics: side(95), reflection: side(40) } }));
    const result = await analyze();
    // The verdict is the mean of the sides, not a number the model adds on top.
    expect(result.data).toMatchObject({ score: 74, strengths: ['“P99 从 800ms 降到 120ms”有量化结果'] });
    const sent = body(chats()[0]);
    expect(sent).toMatchObject({ temperature: 0.2, max_tokens: expect.any(Number) });
    for (const name of ['切题', '结构', '具体', '反思']) expect(system(chats()[0])).toMatch(new RegExp(`${name}）：30 分＝.+；60 分＝.+；85 分＝`));
    expect(system(chats()[0])).toContain('不知道');
    expect(Object.keys(sent.response_format.json_schema!.schema.properties)[0]).toBe('rubric');
  });

  it('asks again, saying why, when an answer is cut off at the token limit', async () => {
    model.queue('/chat/completions', cutOff('{"rubric": {"relevance": {"score": 80, "evidence": "'), chatReply(analysis([])));
    const result = await analyze();
    expect(result.data.score).toBe(80);
    expect(chats()).toHaveLength(2);
    const again = body(chats()[1]).messages;
    expect(again.slice(0, 2)).toEqual(body(chats()[0]).messages);
    expect(again[2].content).toMatch(new RegExp(`超过了 ${body(chats()[0]).max_tokens} 个 token.*截断`));
  });

  it('fails a request whose answers are cut off twice, as unrecognised', async () => {
    model.queue('/chat/completions', cutOff('{"rubric":'), cutOff('{"rubric":'));
    expect(await analyze()).toMatchObject({ status: 502, msg: 'AI 返回的内容无法识别，请重试' });
  });

  it.each([
    ['keeps a quote mended on the second ask', ['“订单服务的拆分”是亮点'], ['“订单服务的拆分”是亮点']],
    ['drops a quote still not said on the second ask', ['“主导了整个团队”是亮点', '“用 RocketMQ 做异步削峰”'], ['“用 RocketMQ 做异步削峰”']],
  ])('%s', async (_case, second, kept) => {
    model.queue('/chat/completions', chatReply(analysis(['“主导了整个团队”是亮点', '“RocketMQ”选型合理'])), chatReply(analysis(second)));
    const result = await analyze();
    expect(result.data.strengths).toEqual(kept);
    expect(chats()).toHaveLength(2);
    const note = body(chats()[1]).messages[2].content;
    expect(note).toContain('“主导了整个团队”');
    expect(note).not.toContain('RocketMQ');
  });

  it('quotes survive changed punctuation, spacing and an ellipsis', async () => {
    model.queue('/chat/completions', chatReply(analysis(['“P99从800ms降到120ms”', '“我负责订单服务……降到 120ms”'])));
    expect((await analyze()).data.strengths).toHaveLength(2);
    expect(chats()).toHaveLength(1);
  });

  describe('the review of an interview', () => {
    const DONT_KNOW = '不知道。';
    let interview: InterviewRecord;
    const dimension = (score: number, analysis = '有具体数字。') => ({ score, analysis });

    beforeEach(async () => {
      interview = (await call<InterviewRecord>('POST', 'interviews/', { job: job.id, interview_type: 'text' })).data;
      const reply = (answer: string) => call<InterviewReply>('POST', `interviews/${interview.id}/reply/`, { answer });
      model.queue('/chat/completions', chatReply({ action: 'question', message: '请做个自我介绍。' }), chatReply({ action: 'question', message: '好的，谢谢你的介绍。讲讲订单系统？' }), chatReply({ action: 'question', message: 'MySQL 索引怎么设计？' }));
      await reply('');
      await reply(ANSWER);
      await reply(DONT_KNOW);
      model.reset();
    });

    const review = (answerReviews: Array<{ answer: number; score: number; reason: string }>, scores = [80, 80, 80, 80, 80], highlights = ['“RocketMQ 做异步削峰”']) => chatReply({
      answer_reviews: answerReviews,
      dimensions: Object.fromEntries(['professional', 'communication', 'logic', 'job_fit', 'adaptability'].map((key, index) => [key, dimension(scores[index])])),
      summary: '有亮点，也有空白。',
      highlights,
      improvements: ['“不知道”时可以讲讲思路'],
    });

    // The question is kept without the courtesies before it: it is what goes into the bank for review.
    it('scores each answer first, by the rubric, and keeps a dimension within reach of the answers', async () => {
      model.queue('/chat/completions', review([{ answer: 1, score: 85, reason: '“P99 从 800ms 降到 120ms”，结果量化' }, { answer: 2, score: 5, reason: '只说了“不知道”' }], [90, 60, 60, 70, 30]));
      const finished = (await call<InterviewRecord>('POST', `interviews/${interview.id}/finish/`, {})).data;
      const sent = body(chats()[0]);
      expect(sent.temperature).toBe(0.2);
      expect(Object.keys(sent.response_format.json_schema!.schema.properties)[0]).toBe('answer_reviews');
      for (const name of ['专业能力', '沟通表达', '逻辑思维', '岗位匹配', '应变能力', '切题', '具体']) expect(system(chats()[0])).toMatch(new RegExp(`${name}）：30 分＝.+；60 分＝.+；85 分＝`));
      expect(sent.messages[1].content).toContain(`（回答 2）候选人：${DONT_KNOW}`);
      expect(finished.review!.answer_reviews).toEqual([
        { question: '请做个自我介绍。', score: 85, reason: '“P99 从 800ms 降到 120ms”，结果量化' },
        { question: '讲讲订单系统？', score: 5, reason: '只说了“不知道”' },
      ]);
      // The answers average 45: no dimension stands above 65.
      expect(finished.review!.dimensions!.map((item) => item.score)).toEqual([65, 60, 60, 65, 30]);
      expect(finished.score).toBe(56);
    });

    it('asks again for a quote that was not said and for an answer left unscored, then drops the quote', async () => {
      const invented = [{ answer: 1, score: 85, reason: '“我带领十人团队”很有说服力' }];
      model.queue('/chat/completions', review(invented, undefined, ['“我带领十人团队”']), review(invented, undefined, ['“我带领十人团队”', '“RocketMQ 做异步削峰”']));
      const finished = (await call<InterviewRecord>('POST', `interviews/${interview.id}/finish/`, {})).data;
      expect(chats()).toHaveLength(2);
      const note = body(chats()[1]).messages[2].content;
      expect(note).toContain('“我带领十人团队”');
      expect(note).toContain('缺少这些回答的逐题评分：2');
      expect(finished.review!.answer_reviews).toEqual([{ question: '请做个自我介绍。', score: 85, reason: `原话：“${ANSWER.slice(0, 40)}…”` }]);
      expect(finished.review!.highlights).toEqual(['“RocketMQ 做异步削峰”']);
    });
  });
});
