import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { AnalysisRecord, JobRecord, MatchResult, QuestionRecord, TokenUsageReport } from '../../../contract/records/index.ts';
import { SAMPLE_JD } from '../../../testing/fixtures.ts';
import { startService, type TestService } from '../../../testing/service.ts';

describe('questions, match analysis and usage', () => {
  let service: TestService;
  let alice: string;
  let bob: string;
  let job: JobRecord;
  beforeAll(async () => {
    service = await startService();
    alice = await service.signIn('13500000001');
    bob = await service.signIn('13500000002');
    job = (await service.call<JobRecord>('POST', 'jobs/', { title: '高级前端工程师', company: '星河科技', jd_text: SAMPLE_JD }, alice)).data;
  });
  afterAll(() => service.close());

  it.each([
    ['predicted', 5],
    ['frequent', 20],
    ['professional', 8],
  ])('generates %s questions of the asked count for the job', async (category, count) => {
    const answer = await service.call<QuestionRecord[]>('POST', 'questions/generate/', { job: String(job.id), category, count }, alice);
    expect(answer.data).toHaveLength(count);
    for (const question of answer.data) {
      expect(question).toMatchObject({ job: job.id, category, is_favorite: false, practice_count: 0 });
      expect([1, 2, 3]).toContain(question.importance);
      expect(question.answer_guide).toContain('**考察点**');
    }
    expect(new Set(answer.data.map((question) => question.content)).size).toBe(count);
  });

  it('never repeats a question the bank already holds for the job', async () => {
    const contents = (await service.call<QuestionRecord[]>('GET', 'questions/', undefined, alice)).data.map((q) => q.content);
    await service.call('POST', 'questions/generate/', { job: job.id, category: 'frequent', count: 20 }, alice);
    const after = (await service.call<QuestionRecord[]>('GET', 'questions/', undefined, alice)).data.map((q) => q.content);
    expect(new Set(after).size).toBe(after.length);
    expect(after.length).toBe(contents.length + 20);
  });

  it.each([
    [{ category: 'predicted', count: 4 }, '题目数量需在 5 到 20 之间'],
    [{ category: 'predicted', count: 21 }, '题目数量需在 5 到 20 之间'],
    [{ category: 'predicted', count: 7.5 }, '题目数量必须是整数'],
    [{ category: 'behavioural', count: 8 }, '题目类型不正确'],
    [{ category: 'predicted', count: 8, job: null }, '请先选择目标岗位'],
  ])('refuses a generation of %o', async (body, msg) => {
    expect(await service.call('POST', 'questions/generate/', { job: job.id, ...body }, alice)).toMatchObject({ status: 400, msg });
  });

  it('writes a question, practises it, flips its favourite mark and changes its importance', async () => {
    const created = await service.call<QuestionRecord>('POST', 'questions/',
      { job: null, category: 'frequent', importance: 2, content: '  说说你的优势  ', answer_guide: '' }, alice);
    expect(created.data).toMatchObject({ job: null, content: '说说你的优势', importance: 2 });
    const id = created.data.id;
    await service.call('POST', `questions/${id}/practice/`, { answer: '第一次' }, alice);
    const practised = await service.call<QuestionRecord>('POST', `questions/${id}/practice/`, { answer: '第二次回答' }, alice);
    expect(practised.data).toMatchObject({ practice_count: 2, user_answer: '第二次回答' });
    expect((await service.call<QuestionRecord>('POST', `questions/${id}/favorite/`, {}, alice)).data.is_favorite).toBe(true);
    expect((await service.call<QuestionRecord>('POST', `questions/${id}/favorite/`, {}, alice)).data.is_favorite).toBe(false);
    expect((await service.call<QuestionRecord>('PATCH', `questions/${id}/`, { importance: 3 }, alice)).data.importance).toBe(3);
    expect((await service.call('PATCH', `questions/${id}/`, { importance: 4 }, alice)).msg).toBe('重要程度需在 1 到 3 之间');
    expect((await service.call('POST', 'questions/', { category: 'frequent', content: ' ' }, alice)).msg).toBe('请输入题目内容');
    expect((await service.call('POST', 'questions/', { category: 'frequent', content: 'x'.repeat(10000) }, alice)).status).toBe(413);

    for (const [method, route, body] of [
      ['PATCH', `questions/${id}/`, { importance: 1 }],
      ['POST', `questions/${id}/favorite/`, {}],
      ['POST', `questions/${id}/practice/`, { answer: '偷看' }],
      ['POST', `questions/${id}/ai-answer/`, {}],
      ['POST', `questions/${id}/analyze-answer/`, { answer: '偷看' }],
    ] as const) {
      expect(await service.call(method, route, body, bob)).toMatchObject({ status: 404, msg: '题目不存在' });
    }
    expect((await service.call<QuestionRecord[]>('GET', 'questions/', undefined, bob)).data).toEqual([]);
  });

  it('answers a model answer and analyses an answer by its structure and specifics', async () => {
    const question = (await service.call<QuestionRecord>('POST', 'questions/',
      { job: job.id, category: 'professional', importance: 1, content: '请介绍一个 React 项目', answer_guide: '' }, alice)).data;
    const model = await service.call<{ answer: string }>('POST', `questions/${question.id}/ai-answer/`, {}, alice);
    expect(model.data.answer).toMatch(/^### /);
    const weak = await service.call<{ score: number }>('POST', `questions/${question.id}/analyze-answer/`, { answer: '做过一些项目。' }, alice);
    const strong = await service.call<{ score: number; strengths: string[] }>('POST', `questions/${question.id}/analyze-answer/`, {
      answer: '首先，背景是旧系统加载慢；其次，我主导用 React 和 TypeScript 重构，设计组件库并优化打包；最后，首屏时间降低 45%，转化率提升 12%，因此团队推广了这套方案。',
    }, alice);
    expect(strong.data.score).toBeGreaterThan(weak.data.score);
    expect(strong.data.strengths).toContain('用数字说明了结果，更有说服力');
  });

  it('matches the stored profile against the job and keeps it as a match analysis', async () => {
    expect((await service.call('POST', 'analyses/generate-match/', { job: job.id }, bob)).status).toBe(404);
    expect((await service.call('POST', 'analyses/generate-match/', { job: job.id }, alice)).msg).toBe('请先完善在线简历，再进行岗位匹配分析');
    await service.call('POST', 'resumes/create-online/', {
      parsed_data: {
        name: '张三', target_title: '前端工程师',
        work: [{ id: 'w1', name: '星河科技', role: '前端工程师', content: '用 React 和 TypeScript 搭建组件库，性能提升 40%' }],
        education: [{ id: 'e1', name: '复旦大学', role: '本科' }],
      },
    }, alice);
    const answer = await service.call<AnalysisRecord>('POST', 'analyses/generate-match/', { job: job.id }, alice);
    const result = answer.data.result as MatchResult;
    expect(answer.data).toMatchObject({ analysis_type: 'match', job: job.id, job_title: '高级前端工程师', job_company: '星河科技' });
    expect(result.dimensions).toHaveLength(6);
    expect(result.core_keywords).toEqual(expect.arrayContaining(['React', 'TypeScript']));
    expect(result.missing_keywords).toContain('Node.js');
    expect(result.jd_coverage).toBeGreaterThan(0);
    for (const insight of [result.competitiveness, result.interview_risk, result.optimization_impact]) {
      expect(insight).toMatchObject({ score: expect.any(Number), analysis: expect.any(String) });
    }
    expect((await service.call<AnalysisRecord[]>('GET', 'analyses/', undefined, alice)).data[0].id).toBe(answer.data.id);
  });

  it('reports token usage per feature and for the last 14 days', async () => {
    const report = (await service.call<TokenUsageReport>('GET', 'analyses/token-usage/', undefined, alice)).data;
    expect(report.items!.map((item) => item.source)).toEqual(expect.arrayContaining(['question_generate', 'smart_answer', 'job_match']));
    expect(report.total).toBe(report.items!.reduce((sum, item) => sum + item.total!, 0));
    expect(report.daily).toHaveLength(14);
    expect(report.daily![13].total).toBe(report.total);
    const quota = (await service.call<{ token_used: number }>('GET', 'quota/', undefined, alice)).data;
    expect(quota.token_used).toBe(report.total);
    expect((await service.call<TokenUsageReport>('GET', 'analyses/token-usage/', undefined, bob)).data.total).toBe(0);
  });

  it('stops AI calls when the tokens are used up', async () => {
    await service.call('POST', '/dev/quota', { mobile: '13500000001', token_used: 10, token_limit: 10 });
    const answer = await service.call('POST', 'questions/generate/', { job: job.id, category: 'predicted', count: 5 }, alice);
    expect(answer.status).toBe(402);
    expect(answer.msg).toContain('已用完');
  });
});
