import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { AnalysisRecord, AnswerAnalysis, InterviewRecord, JobRecord, QuestionRecord, ResumeAnalysisReport } from '../../../contract/records/index.ts';
import { SAMPLE_JD } from '../../../testing/fixtures.ts';
import { chatReply, startModelServer, type ModelServer, type ReceivedRequest } from '../../../testing/modelServer.ts';
import { startService, type TestService } from '../../../testing/service.ts';

interface JsonSchema {
  type?: string | string[];
  properties?: Record<string, JsonSchema>;
  items?: JsonSchema;
  enum?: unknown[];
  anyOf?: JsonSchema[];
}

/** A valid answer to whatever shape the service asks for, so the test does not restate each operation's schema. */
function filled(schema: JsonSchema): unknown {
  if (schema.enum) return schema.enum[0];
  if (schema.anyOf) return filled(schema.anyOf.find((option) => option.type !== 'null') ?? schema.anyOf[0]);
  const type = Array.isArray(schema.type) ? schema.type.find((name) => name !== 'null') : schema.type;
  if (type === 'object') return Object.fromEntries(Object.entries(schema.properties ?? {}).map(([key, value]) => [key, filled(value)]));
  if (type === 'array') return [filled(schema.items ?? { type: 'string' })];
  if (type === 'number' || type === 'integer') return 60;
  if (type === 'boolean') return false;
  return '回答结合了组件库项目的经历。';
}

const answerAnyShape = (request: ReceivedRequest) => {
  const body = request.json as { response_format?: { json_schema?: { schema: JsonSchema } } };
  return chatReply(filled(body.response_format?.json_schema?.schema ?? { type: 'object' }));
};

const PROFILE = {
  name: '王小明',
  target_title: '前端工程师',
  summary: '三年前端经验，负责组件库与性能优化。',
  work: [{ id: 'w1', name: '星河科技', secondary: '', role: '前端工程师', start_date: '2021-07-01', end_date: '', content: '负责组件库，首屏时间降低 40%' }],
  internship: [{ id: 'i1', name: '云帆网络', secondary: '', role: '前端实习生', start_date: '2020-07-01', end_date: '2020-12-31', content: '参与后台页面开发' }],
};
const ANSWER = '在星河科技我负责组件库，先统计各业务线的重复组件，再用 TypeScript 重写并补齐单元测试，三个月内 12 条业务线接入，页面开发时间缩短约 30%。';

describe('AI results say which engine made them', () => {
  let model: ModelServer;
  let dataDir: string;
  let service: TestService | null = null;
  const mobile = '13600000001';

  beforeAll(async () => {
    model = await startModelServer();
    model.on('/chat/completions', answerAnyShape);
    dataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'qurel-engine-'));
  });
  afterAll(async () => {
    await service?.close();
    await model.close();
  });

  const session = async (ai: 'rules' | 'model') => {
    await service?.app.close();
    service = await startService(ai === 'model' ? { dataDir, ai: { baseURL: model.baseURL, apiKey: 'sk-test', model: 'qurel-test-model', jsonMode: 'json_schema' } } : { dataDir });
    const running = service;
    const token = await running.signIn(mobile);
    const call = async <T>(method: string, route: string, body?: unknown) => {
      const answer = await running.call<T>(method, route, body, token);
      expect(answer.msg, `${method} ${route}`).toBe('success');
      return answer.data;
    };
    const interview = async (job: JobRecord, answers: string[]) => {
      const { id } = await call<InterviewRecord>('POST', 'interviews/', { job: job.id, interview_type: 'text' });
      for (const answer of ['', ...answers]) await call('POST', `interviews/${id}/reply/`, { answer });
      return call<InterviewRecord>('POST', `interviews/${id}/finish/`, {});
    };
    return { call, interview };
  };

  it('marks every result of the built-in engine, keeps the marks across a restart, and marks a model\'s own', async () => {
    const offline = await session('rules');
    const job = await offline.call<JobRecord>('POST', 'jobs/', { title: '高级前端工程师', company: '星河科技', jd_text: SAMPLE_JD });
    await offline.call('POST', 'resumes/create-online/', { parsed_data: PROFILE });
    const written = await offline.call<QuestionRecord>('POST', 'questions/', { job: job.id, content: '介绍一个你负责的项目' });
    await offline.call('POST', 'analyses/generate-match/', { job: job.id });
    const made = {
      resume: await offline.call<ResumeAnalysisReport>('POST', 'resumes/analyze-text/', { text: JSON.stringify(PROFILE) }),
      answer: await offline.call<AnswerAnalysis>('POST', `questions/${written.id}/analyze-answer/`, { answer: ANSWER }),
      questions: await offline.call<QuestionRecord[]>('POST', 'questions/generate/', { job: job.id, category: 'predicted', count: 5 }),
      interview: await offline.interview(job, [ANSWER]),
    };
    expect(made.resume.engine).toBe('rules');
    expect(made.answer.engine).toBe('rules');
    expect(made.questions.map((question) => question.engine)).toEqual(made.questions.map(() => 'rules'));
    expect(made.interview).toMatchObject({ status: 'completed', engine: 'rules' });
    const analyses = await offline.call<AnalysisRecord[]>('GET', 'analyses/');
    expect(analyses.map((analysis) => [analysis.analysis_type, analysis.engine])).toEqual([['resume', 'rules'], ['match', 'rules']]);
    const listed = await offline.call<QuestionRecord[]>('GET', 'questions/');
    expect(listed.find((question) => question.id === written.id)).not.toHaveProperty('engine');

    const online = await session('model');
    expect((await online.call<AnalysisRecord[]>('GET', 'analyses/')).map((analysis) => analysis.engine)).toEqual(['rules', 'rules']);
    expect((await online.call<InterviewRecord[]>('GET', 'interviews/'))[0]!.engine).toBe('rules');
    await online.call('POST', 'analyses/generate-match/', { job: job.id });
    expect((await online.call<AnalysisRecord[]>('GET', 'analyses/'))[0]).toMatchObject({ analysis_type: 'match', engine: 'model' });
    expect((await online.call<AnswerAnalysis>('POST', `questions/${written.id}/analyze-answer/`, { answer: ANSWER })).engine).toBe('model');
    expect((await online.interview(job, [ANSWER])).engine).toBe('model');
    // With no answer to judge, the model engine gives the built-in verdict without asking the model.
    const asked = model.requestsTo('/chat/completions').length;
    const unanswered = await online.interview(job, []);
    expect(model.requestsTo('/chat/completions').length).toBe(asked + 1);
    expect(unanswered.engine).toBe('rules');
  });
});
