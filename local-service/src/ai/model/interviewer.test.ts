import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import type { InterviewRecord, InterviewReply, JobRecord } from '../../../../contract/records/index.ts';
import { chatReply, startModelServer, type ModelServer, type ReceivedRequest } from '../../../../testing/modelServer.ts';
import { startService, type TestService } from '../../../../testing/service.ts';

const JD = '后端工程师\n岗位职责：\n1. 负责订单系统的设计与开发；\n任职要求：\n1. 熟悉 Java 与 MySQL；';
const PROFILE = {
  name: '李雷',
  projects: [{ id: 'p1', name: '秒杀系统', secondary: '', role: '后端开发', start_date: '', end_date: '', content: '负责库存扣减' }],
  internship: [{ id: 'i1', name: '云帆科技', secondary: '', role: '实习生', start_date: '', end_date: '', content: '负责接口开发' }],
};
const AFTER_CLOSE = '本次面试的问题已经问完了，请点击“结束面试”生成复盘。';

const userOf = (request: ReceivedRequest) =>
  (request.json as { messages: Array<{ role: string; content: string }> }).messages.filter((message) => message.role === 'user').map((message) => message.content).join('\n');

describe('the model interviewer', () => {
  let model: ModelServer;
  let service: TestService;
  let token: string;
  let job: JobRecord;
  let interview: InterviewRecord;
  const chats = () => model.requestsTo('/chat/completions');
  const lastSent = () => userOf(chats().at(-1)!);
  const call = <T>(method: string, route: string, data?: unknown) => service.call<T>(method, route, data, token);
  const reply = (answer: string, pace: { elapsed_seconds?: number; planned_minutes?: number } = {}) =>
    call<InterviewReply>('POST', `interviews/${interview.id}/reply/`, { answer, ...pace });
  const turn = (action: string, message: string) => model.queue('/chat/completions', chatReply({ action, message }));
  /** The opening and `count` main questions answered in detail. */
  async function askQuestions(count: number) {
    turn('question', '你好，请做个自我介绍。');
    await reply('');
    for (let asked = 1; asked < count; asked += 1) {
      turn('question', `第 ${asked + 1} 个问题？`);
      await reply(`第 ${asked} 个回答：我负责库存服务，把超卖率降到 0。`);
    }
  }

  beforeAll(async () => {
    model = await startModelServer();
    service = await startService({ ai: { baseURL: model.baseURL, apiKey: '', model: 'interviewer', jsonMode: 'json_schema' } });
    token = await service.signIn('13500000012');
    model.queue('/chat/completions', chatReply({ city: '', ai_description: '后端岗位。', responsibilities: ['负责订单系统的设计与开发'], requirements: ['熟悉 Java 与 MySQL'], skills: ['Java', 'MySQL'] }));
    job = (await call<JobRecord>('POST', 'jobs/', { title: '后端工程师', company: '', jd_text: JD })).data;
    await call('POST', 'resumes/create-online/', { parsed_data: PROFILE });
  });
  afterAll(async () => {
    await service.close();
    await model.close();
  });
  beforeEach(async () => {
    model.reset();
    interview = (await call<InterviewRecord>('POST', 'interviews/', { job: job.id, interview_type: 'text' })).data;
  });

  it('plans its questions from the job and the resume', async () => {
    turn('question', '你好，请做个自我介绍。');
    await reply('', { elapsed_seconds: 0, planned_minutes: 20 });
    const plan = /【面试计划·开始】\n([\s\S]*?)\n【面试计划·结束】/.exec(lastSent())![1];
    expect(plan).toContain('秒杀系统');
    expect(plan).toContain('云帆科技');
    expect(plan).toContain('熟悉 Java 与 MySQL');
    expect(plan.split('\n').at(-1)).toContain('你有什么想问我的吗');
  });

  it('asks at least four questions: an early close is asked again, then replaced by the planned question', async () => {
    await askQuestions(2);
    turn('close', '今天就到这里。');
    turn('close', '今天就到这里，谢谢。');
    const answered = await reply('我负责库存服务，把超卖率降到 0。');
    expect(chats().at(-1)!.json).toMatchObject({ messages: [{}, {}, { role: 'user', content: expect.stringContaining('至少要问 4 个问题') }] });
    const said = answered.data.transcript.at(-1)!.content;
    expect(said).toMatch(/^好的。/);
    expect(lastSent()).toContain(said.slice(3));
    turn('question', '下一题？');
    expect((await reply('继续回答。')).data.transcript.at(-1)!.content).toBe('下一题？');
  });

  it('ends when the planned time has run out, even before four questions', async () => {
    await askQuestions(2);
    // A question past the time is asked again.
    turn('question', '再讲讲你的项目？');
    turn('close', '时间到了，今天就到这里，请点击“结束面试”生成复盘。');
    const answered = await reply('我负责库存服务。', { elapsed_seconds: 20 * 60, planned_minutes: 20 });
    expect(userOf(chats().at(-2)!)).toContain('计划的面试时间已到');
    expect(chats().at(-1)!.json).toMatchObject({ messages: [{}, {}, { role: 'user', content: expect.stringContaining('不能再提问') }] });
    expect(answered.data.transcript.at(-1)!.content).toBe('时间到了，今天就到这里，请点击“结束面试”生成复盘。');
    const requests = chats().length;
    expect((await reply('还有吗？')).data.transcript.at(-1)!.content).toBe(AFTER_CLOSE);
    expect(chats()).toHaveLength(requests);
  });

  it.each(['不知道', '这个没做过。', '不记得了'])('moves on after "%s" instead of pressing for details', async (answer) => {
    await askQuestions(2);
    turn('follow_up', '那你能说说当时的具体数据吗？');
    turn('follow_up', '能具体讲讲吗？');
    const answered = await reply(answer);
    expect(userOf(chats().at(-2)!)).toContain('不要追问');
    expect(answered.data.transcript.at(-1)!.content).toMatch(/^没关系，我们换一个问题。/);
    // Counted as the next main question.
    turn('question', '下一题？');
    await reply('我负责库存服务，把超卖率降到 0。');
    expect(lastSent()).toContain('已提出 3 个问题');
  });

  it('keeps its context within a budget over a long interview, older turns summarised', async () => {
    let turns = 0;
    model.on('/chat/completions', () => chatReply({ action: (turns += 1) % 2 ? 'follow_up' : 'question', message: `第 ${turns} 轮的提问：请讲讲你的第 ${turns} 段经历？` }));
    const longAnswer = (index: number) => `回答${index}：${'我负责库存服务的设计与实现，压测后把超卖率降到 0。'.repeat(120)}`;
    let transcript = (await reply('', { elapsed_seconds: 0, planned_minutes: 600 })).data.transcript;
    for (let index = 1; transcript.at(-1)!.content !== AFTER_CLOSE && index < 60; index += 1) {
      transcript = (await reply(longAnswer(index), { elapsed_seconds: index * 60, planned_minutes: 600 })).data.transcript;
    }
    const sizes = chats().map((request) => userOf(request).length);
    // Ten questions with their follow-ups, each answer some 3,000 characters: 60,000 said, the prompt bounded.
    expect(sizes.length).toBeGreaterThanOrEqual(19);
    expect(Math.max(...sizes)).toBeLessThan(9000);
    const last = lastSent();
    expect(last).toContain('这些问题已经问过，不要重复');
    expect(last).toContain('第 2 轮的提问');
    expect(last).not.toContain(longAnswer(1).slice(0, 200));
  }, 60000);
});
