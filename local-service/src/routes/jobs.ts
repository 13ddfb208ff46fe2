import type { FastifyReply, FastifyRequest } from 'fastify';
import { SMART_ANSWER_HISTORY_LIMIT, type JobRecord } from '../../../contract/records/index.ts';
import { aiCall } from '../ai/call.ts';
import { params, signedIn, type RouteGroup } from '../context.ts';
import { BodyReader, pathId } from '../http/reader.ts';
import { isFailure, notFound, type Failure } from '../http/result.ts';
import type { Stores } from '../store/index.ts';
import type { JobContent, JobInsights } from '../store/jobs.ts';

export const JD_MAX = 20000;
const missing = notFound('岗位');

/** The six job fields as typed; a partial body keeps the missing fields of `current`. */
function readJob(body: unknown, current?: JobRecord): JobContent | Failure {
  const reader = new BodyReader(body);
  const field = (key: keyof JobContent, label: string, max: number, required?: string) =>
    current && !reader.has(key) ? String(current[key] ?? '') : reader.text(key, { label, max, required });
  const job: JobContent = {
    title: field('title', '岗位名称', 100, '请输入岗位名称'),
    company: field('company', '公司名称', 100),
    salary: field('salary', '薪资范围', 50),
    experience: field('experience', '经验要求', 50),
    education: field('education', '学历要求', 100),
    jd_text: field('jd_text', '岗位 JD', JD_MAX, '请输入完整岗位 JD'),
  };
  return reader.failure ?? job;
}

const BREAKDOWN_SOURCES = ['title', 'company', 'jd_text'] as const;

const storedBreakdown = (job: JobRecord): JobInsights => ({
  city: job.city ?? '',
  ai_description: job.ai_description ?? '',
  responsibilities: job.responsibilities ?? [],
  requirements: job.requirements ?? [],
  skills: job.skills ?? [],
});

export const jobRoutes: RouteGroup = async (app, { ctx }) => {
  const { jobs } = ctx.stores;
  const owned = async (request: FastifyRequest, userId: number): Promise<JobRecord | null> => {
    const id = pathId(params(request).id);
    return id === null ? null : jobs.get(userId, id);
  };

  /** Breaks the JD down and stores the job with it; the rule-based engine's breakdown is free. */
  const brokenDown = <R>(userId: number, content: JobContent, reply: FastifyReply, store: (breakdown: JobInsights, tx: Stores) => Promise<R>) =>
    ctx.metered(userId, aiCall(reply), {
      source: 'jd_organize',
      ask: (ai, call) => ai.breakDownJd(content, call),
      keep: store,
      usage: 'reported',
    });

  app.get('/jobs/', signedIn(ctx, (_request, user) => jobs.list(user.id)));

  app.post(
    '/jobs/',
    signedIn(ctx, async (request, user, reply) => {
      const content = readJob(request.body);
      if ('failure' in content) return content;
      const reader = new BodyReader(request.body);
      const source = reader.text('source', { label: '来源', max: 20, trim: true }) || 'paste';
      if (reader.failure) return reader.failure;
      return brokenDown(user.id, content, reply, (breakdown, tx) => tx.jobs.create(user.id, content, source, breakdown));
    }),
  );

  app.get('/jobs/:id/', signedIn(ctx, async (request, user) => (await owned(request, user.id)) ?? missing));

  const update = signedIn(ctx, async (request, user, reply) => {
    const current = await owned(request, user.id);
    if (!current) return missing;
    const content = readJob(request.body, current);
    if ('failure' in content) return content;
    // The breakdown is made from the title, company and JD: when none of them changed, it stands.
    if (BREAKDOWN_SOURCES.every((key) => content[key] === (current[key] ?? ''))) {
      return (await jobs.update(user.id, Number(current.id), content, storedBreakdown(current))) ?? missing;
    }
    return brokenDown(user.id, content, reply, async (breakdown, tx) => (await tx.jobs.update(user.id, Number(current.id), content, breakdown)) ?? missing);
  });
  app.patch('/jobs/:id/', update);
  app.put('/jobs/:id/', update);

  app.delete(
    '/jobs/:id/',
    signedIn(ctx, async (request, user) => {
      const id = pathId(params(request).id);
      return id !== null && (await jobs.remove(user.id, id)) ? null : missing;
    }),
  );

  app.post(
    '/jobs/recognize-jd/',
    signedIn(ctx, async (request, user, reply) => {
      const reader = new BodyReader(request.body);
      const text = reader.text('text', { label: '岗位 JD', max: JD_MAX, required: '请先粘贴岗位 JD' });
      if (reader.failure) return reader.failure;
      return ctx.metered(user.id, aiCall(reply), {
        source: 'jd_organize',
        ask: (ai, call) => ai.recognizeJd(text, call),
        usage: (recognized) => [text, JSON.stringify(recognized)],
      });
    }),
  );

  app.post(
    '/jobs/:id/smart-answer/',
    signedIn(ctx, async (request, user, reply) => {
      const job = await owned(request, user.id);
      if (!job) return missing;
      const reader = new BodyReader(request.body);
      const question = reader.text('question', { label: '问题', max: 2000, required: '请输入问题', trim: true });
      const history = reader.list('history', '对话记录', SMART_ANSWER_HISTORY_LIMIT) ?? [];
      if (reader.failure) return reader.failure;
      const turns = history
        .filter((item): item is { role: string; content: string } =>
          typeof item === 'object' && item !== null && typeof (item as { content?: unknown }).content === 'string')
        .map((item) => ({ role: item.role === 'assistant' ? 'assistant' as const : 'user' as const, content: item.content.slice(0, 10000) }));
      const answer = await ctx.metered(user.id, aiCall(reply), {
        source: 'smart_answer',
        ask: async (ai, call) => {
          const profile = (await ctx.stores.resumes.current(user.id))?.parsed_data ?? null;
          return ai.smartAnswer({ job, profile, question, history: turns }, call);
        },
        usage: (text) => [`${question}\n${turns.map((turn) => turn.content).join('\n')}`, text],
      });
      return isFailure(answer) ? answer : { answer };
    }),
  );
};
