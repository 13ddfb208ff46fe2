import type { QuestionCategory, QuestionRecord } from '../../../contract/records/training.ts';
import { aiCall } from '../ai/call.ts';
import type { RouteGroup } from '../context.ts';
import { bodyOf, endpoints, type SignedInHandler } from '../http/endpoints.ts';
import { pathId, type BodyReader } from '../http/reader.ts';
import { fail, isFailure, notFound } from '../http/result.ts';
import { planPractice } from './reviewPlan.ts';

const CATEGORIES = new Set<string>(['predicted', 'frequent', 'professional']);
const missing = notFound('题目');
const ANSWER_MAX = 10000;

const readCategory = (reader: BodyReader<{ category?: QuestionCategory }>): QuestionCategory => {
  const category = reader.text('category', { label: '题目类型', max: 20, trim: true }) || 'predicted';
  if (!reader.failure && !CATEGORIES.has(category)) reader.failure = fail(400, '题目类型不正确');
  return category as QuestionCategory;
};

export const questionRoutes: RouteGroup = async (app, { ctx }) => {
  const { signedIn } = endpoints(app, ctx);
  const { questions, jobs, resumes } = ctx.stores;
  const owned = async (request: { params: { id: string } }, userId: number): Promise<QuestionRecord | null> => {
    const id = pathId(request.params.id);
    return id === null ? null : questions.get(userId, id);
  };
  const jobOf = async (userId: number, question: QuestionRecord) =>
    question.job === null || question.job === undefined ? null : jobs.get(userId, Number(question.job));

  signedIn('GET questions/', (_request, user) => questions.list(user.id));

  signedIn('POST questions/', async (request, user) => {
    const reader = bodyOf(request);
    const job = reader.id('job', '岗位');
    const category = readCategory(reader);
    const importance = reader.int('importance', { label: '重要程度', min: 1, max: 3, fallback: 1 });
    const content = reader.text('content', { label: '题目内容', max: 2000, required: '请输入题目内容', trim: true });
    const guide = reader.text('answer_guide', { label: '参考思路', max: ANSWER_MAX, trim: true });
    if (reader.failure) return reader.failure;
    if (job !== null && !(await jobs.get(user.id, job))) return notFound('岗位');
    return (await questions.createMany(user.id, [{ job, category, importance, content, answer_guide: guide }]))[0];
  });

  signedIn('POST questions/generate/', async (request, user, reply) => {
    const reader = bodyOf(request);
    const jobId = reader.requiredId('job', '岗位', '请先选择目标岗位');
    const category = readCategory(reader);
    const count = reader.int('count', { label: '题目数量', min: 5, max: 20 });
    if (reader.failure) return reader.failure;
    const job = await jobs.get(user.id, jobId);
    if (!job) return notFound('岗位');
    const call = aiCall(reply);
    return ctx.metered(user.id, call, {
      source: 'question_generate',
      ask: async (ai) => ai.generateQuestions(job, category, count, await questions.contentsForJob(user.id, jobId), call),
      keep: (generated, tx) => tx.questions.createMany(user.id, generated.map((question) => ({ ...question, job: jobId, engine: call.engine }))),
      usage: (_generated, created) => [job.jd_text, created.map((q) => `${q.content}\n${q.answer_guide}`).join('\n')],
    });
  });

  const update: SignedInHandler<'PATCH questions/:id/' | 'PUT questions/:id/'> = async (request, user) => {
    const question = await owned(request, user.id);
    if (!question) return missing;
    const reader = bodyOf(request);
    const importance = reader.optionalInt('importance', { label: '重要程度', min: 1, max: 3 });
    const content = reader.optionalText('content', { label: '题目内容', max: 2000, required: '请输入题目内容', trim: true });
    const guide = reader.optionalText('answer_guide', { label: '参考思路', max: ANSWER_MAX, trim: true });
    const category = reader.has('category') ? readCategory(reader) : undefined;
    if (reader.failure) return reader.failure;
    return (await questions.update(user.id, Number(question.id), { importance, content, answer_guide: guide, category })) ?? missing;
  };
  signedIn('PATCH questions/:id/', update);
  signedIn('PUT questions/:id/', update);

  signedIn('POST questions/:id/ai-answer/', async (request, user, reply) => {
    const question = await owned(request, user.id);
    if (!question) return missing;
    const answer = await ctx.metered(user.id, aiCall(reply), {
      source: 'smart_answer',
      ask: async (ai, call) => {
        const profile = (await resumes.current(user.id))?.parsed_data ?? null;
        return ai.modelAnswer(question, await jobOf(user.id, question), profile, call);
      },
      usage: (text) => [question.content, text],
    });
    return isFailure(answer) ? answer : { answer };
  });

  signedIn('POST questions/:id/analyze-answer/', async (request, user, reply) => {
    const question = await owned(request, user.id);
    if (!question) return missing;
    const reader = bodyOf(request);
    const answer = reader.text('answer', { label: '回答', max: ANSWER_MAX, required: '请先填写你的回答' });
    if (reader.failure) return reader.failure;
    const call = aiCall(reply);
    return ctx.metered(user.id, call, {
      source: 'smart_answer',
      ask: async (ai) => ai.analyzeAnswer(question, answer, await jobOf(user.id, question), call),
      keep: async (analysis, tx) => {
        await planPractice(tx, user.id, Number(question.id), analysis);
        return { ...analysis, engine: call.engine };
      },
      usage: (analysis) => [`${question.content}\n${answer}`, JSON.stringify(analysis)],
    });
  });

  signedIn('POST questions/:id/practice/', async (request, user) => {
    const question = await owned(request, user.id);
    if (!question) return missing;
    const reader = bodyOf(request);
    const answer = reader.text('answer', { label: '回答', max: ANSWER_MAX, required: '请先填写你的回答' });
    if (reader.failure) return reader.failure;
    return (await questions.practise(user.id, Number(question.id), answer)) ?? missing;
  });

  signedIn('POST questions/:id/favorite/', async (request, user) => {
    const question = await owned(request, user.id);
    return question ? ((await questions.flipFavorite(user.id, Number(question.id))) ?? missing) : missing;
  });
};
