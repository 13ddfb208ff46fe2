import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { JobRecord, RecognizedJd } from '../../../contract/records/jobs.ts';
import { SAMPLE_JD } from '../../../testing/fixtures.ts';
import { chatReply, startModelServer, type ModelServer } from '../../../testing/modelServer.ts';
import { startService, type TestService } from '../../../testing/service.ts';

const fields = { title: '高级前端工程师', company: '星河科技', salary: '20–30K', experience: '3–5年', education: '本科', jd_text: SAMPLE_JD };

describe('jobs', () => {
  let service: TestService;
  let alice: string;
  let bob: string;
  beforeAll(async () => {
    service = await startService();
    alice = await service.signIn('13800000001');
    bob = await service.signIn('13800000002');
  });
  afterAll(() => service.close());

  it('creates, lists newest first, edits and deletes a job, deriving the AI fields from the JD', async () => {
    const first = await service.call<JobRecord>('POST', 'jobs/', { ...fields, source: 'paste' }, alice);
    expect(first.data).toMatchObject({ title: fields.title, source: 'paste' });
    expect(first.data.responsibilities).toEqual(['负责核心产品的前端架构设计与开发', '推动前端工程化与性能优化', '与产品、设计协作完成需求落地']);
    expect(first.data.requirements).toHaveLength(3);
    expect(first.data.skills).toEqual(expect.arrayContaining(['React', 'TypeScript', 'Node.js', '微服务']));
    expect(first.data.ai_description).toContain('高级前端工程师');
    const second = await service.call<JobRecord>('POST', 'jobs/', { ...fields, title: '  产品经理  ', jd_text: '负责产品规划' }, alice);
    expect(second.data.title).toBe('  产品经理  ');
    const list = await service.call<JobRecord[]>('GET', 'jobs/', undefined, alice);
    expect(list.data.map((job) => job.id)).toEqual([second.data.id, first.data.id]);

    const edited = await service.call<JobRecord>('PATCH', `jobs/${first.data.id}/`, { ...fields, company: '新公司' }, alice);
    expect(edited.data.company).toBe('新公司');
    expect((await service.call('DELETE', `jobs/${first.data.id}/`, undefined, alice)).code).toBe(2000);
    expect((await service.call('GET', `jobs/${first.data.id}/`, undefined, alice)).status).toBe(404);
  });

  it.each([
    ['a blank title', { ...fields, title: '   ' }, 400, '请输入岗位名称'],
    ['no JD', { ...fields, jd_text: '' }, 400, '请输入完整岗位 JD'],
    ['a title as number', { ...fields, title: 5 }, 400, '岗位名称格式不正确'],
    ['a JD of 100 KB', { ...fields, jd_text: 'x'.repeat(100 * 1024) }, 413, '岗位 JD不能超过 20000 个字符'],
    ['a body that is a list', [fields], 400, '请求数据格式不正确'],
  ])('refuses %s and stores nothing', async (_case, body, status, msg) => {
    const before = (await service.call<JobRecord[]>('GET', 'jobs/', undefined, bob)).data.length;
    expect(await service.call('POST', 'jobs/', body, bob)).toMatchObject({ status, msg });
    expect((await service.call<JobRecord[]>('GET', 'jobs/', undefined, bob)).data).toHaveLength(before);
  });

  it('stores a job whose pasted text holds NUL characters, without them', async () => {
    const created = await service.call<JobRecord>('POST', 'jobs/', { ...fields, title: '前端\u0000工程师', jd_text: `${fields.jd_text}\u0000` }, alice);
    expect(created.status).toBe(200);
    const stored = (await service.call<JobRecord>('GET', `jobs/${created.data.id}/`, undefined, alice)).data;
    expect([stored.title, stored.jd_text]).toEqual(['前端工程师', fields.jd_text]);
  });

  it("answers another user's job as not found for every operation", async () => {
    const job = (await service.call<JobRecord>('POST', 'jobs/', fields, alice)).data;
    for (const [method, route, body] of [
      ['GET', `jobs/${job.id}/`, undefined],
      ['PATCH', `jobs/${job.id}/`, fields],
      ['DELETE', `jobs/${job.id}/`, undefined],
      ['POST', `jobs/${job.id}/smart-answer/`, { question: '自我介绍', history: [] }],
      ['POST', 'questions/generate/', { job: job.id, category: 'predicted', count: 5 }],
      ['POST', 'interviews/', { job: job.id, interview_type: 'text' }],
    ] as const) {
      expect(await service.call(method, route, body, bob)).toMatchObject({ status: 404, msg: '岗位不存在' });
    }
    expect((await service.call<JobRecord>('GET', `jobs/${job.id}/`, undefined, alice)).data.company).toBe(fields.company);
    expect((await service.call<JobRecord[]>('GET', 'jobs/', undefined, bob)).data.some((item) => item.id === job.id)).toBe(false);
  });

  it('recognises title, company, salary, experience and city from a pasted JD', async () => {
    const answer = await service.call<RecognizedJd>('POST', 'jobs/recognize-jd/', { text: SAMPLE_JD }, alice);
    expect(answer.data).toMatchObject({
      title: '高级前端工程师',
      company: '星河科技有限公司',
      salary: '20–30K',
      experience: '3–5年',
      education: '本科及以上',
      city: '上海',
      jd_text: SAMPLE_JD,
    });
    expect((await service.call('POST', 'jobs/recognize-jd/', { text: '  ' }, alice)).msg).toBe('请先粘贴岗位 JD');
  });

  it('answers a smart-answer question with the job in mind, following up on the history', async () => {
    const job = (await service.call<JobRecord>('POST', 'jobs/', fields, alice)).data;
    const first = await service.call<{ answer: string }>('POST', `jobs/${job.id}/smart-answer/`, { question: '帮我准备自我介绍', history: [] }, alice);
    expect(first.data.answer).toContain('高级前端工程师');
    const second = await service.call<{ answer: string }>(
      'POST',
      `jobs/${job.id}/smart-answer/`,
      { question: '再展开第二点', history: [{ role: 'user', content: '帮我准备自我介绍' }, { role: 'assistant', content: first.data.answer }] },
      alice,
    );
    expect(second.data.answer).toContain('接着上一轮关于「帮我准备自我介绍」');
  });
});

describe('jobs with a model', () => {
  const breakdown = (summary: string) =>
    chatReply({ city: '上海', ai_description: summary, responsibilities: ['负责前端架构'], requirements: ['3 年经验'], skills: ['React'] });
  const mobile = '13800000031';
  let model: ModelServer;
  let service: TestService;
  let token: string;
  const asked = () => model.requestsTo('/chat/completions').length;

  beforeAll(async () => {
    model = await startModelServer();
    service = await startService({ ai: { baseURL: model.baseURL, apiKey: 'sk-test-jobs', model: 'qurel-test-model', jsonMode: 'json_schema' } });
    token = await service.signIn(mobile);
  });
  afterAll(async () => {
    await service.close();
    await model.close();
  });

  it('asks the model again only when the text it reads changed, and never past a used-up quota', async () => {
    model.queue('/chat/completions', breakdown('第一次分析'));
    const job = (await service.call<JobRecord>('POST', 'jobs/', fields, token)).data;
    expect(job).toMatchObject({ ai_description: '第一次分析', skills: ['React'] });
    expect(asked()).toBe(1);

    // Salary, experience and education are not read: the stored breakdown stands, whatever the method.
    for (const [method, change] of [['PATCH', { salary: '30–40K' }], ['PUT', { ...fields, education: '硕士' }]] as const) {
      const kept = await service.call<JobRecord>(method, `jobs/${job.id}/`, change, token);
      expect(kept.data).toMatchObject({ ...change, ai_description: '第一次分析', city: '上海', skills: ['React'] });
      expect(asked()).toBe(1);
    }
    model.queue('/chat/completions', breakdown('新 JD 的分析'));
    const changed = await service.call<JobRecord>('PATCH', `jobs/${job.id}/`, { jd_text: `${SAMPLE_JD}\n熟悉 Vue` }, token);
    expect(changed.data).toMatchObject({ ai_description: '新 JD 的分析', education: '硕士' });
    expect(asked()).toBe(2);

    await service.call('POST', '/dev/quota', { mobile, token_used: 10, token_limit: 10 });
    const usedUp = { status: 402, msg: expect.stringContaining('已用完') };
    expect(await service.call('POST', 'jobs/', fields, token)).toMatchObject(usedUp);
    for (const method of ['PATCH', 'PUT']) {
      expect(await service.call(method, `jobs/${job.id}/`, { ...changed.data, title: `${method} 新标题` }, token)).toMatchObject(usedUp);
    }
    expect(asked()).toBe(2);
    expect((await service.call<JobRecord[]>('GET', 'jobs/', undefined, token)).data).toEqual([changed.data]);
    // An edit the model need not read still saves.
    expect((await service.call<JobRecord>('PATCH', `jobs/${job.id}/`, { salary: '面议' }, token)).data).toMatchObject({ salary: '面议', ai_description: '新 JD 的分析' });
    expect(asked()).toBe(2);
  });
});
