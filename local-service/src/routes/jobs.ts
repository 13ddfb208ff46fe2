import type { FastifyReply } from 'fastify';
import { SMART_ANSWER_HISTORY_LIMIT, type JdBreakdown, type JobFields, type JobRecord } from '../../../contract/records/index.ts';
import { aiCall } from '../ai/call.ts';
import type { RouteGroup } from '../context.ts';
import { bodyOf, endpoints, type SignedInHandler } from '../http/endpoints.ts';
import { pathId, type BodyReader } from '../http/reader.ts';
import { isFailure, notFound } from '../http/result.ts';
import type { Stores } from '../store/index.ts';

export const JD_MAX = 20000;
const missing = notFound('岗位');

/** The six job fields as typed; a partial body keeps the missing fields of `current`. */
function readJob(reader: BodyReader<Partial<JobFields>>, current?: JobRecord): JobFields {
  const field = (key: keyof JobFields, label: string, max: number, required?: string) =>
    current && !reader.has(key) ? String(current[key] ?? '') : reader.text(key, { label, max, required });
  const job: JobFields = {
    title: field('title', '岗位名称', 100, '请输入岗位名称'),
    company: field('company', '公司名称', 100),
    salary: field('salary', '薪资范围', 50),
    experience: field('experience', '经验要求', 50),
    education: field('education', '学历要求', 100),
    jd_text: field('jd_text', '岗位 JD', JD_MAX, '请输入完整岗位 JD'),
  };
  return job;
}

const BREAKDOWN_SOURCES = ['title', 'company', 'jd_text'] as const;

const storedBreakdown = (job: JobRecord): JdBreakdown => ({
  city: job.city ?? '',
  ai_description: job.ai_description ?? '',
  responsibilities: job.responsibilities ?? [],
  requirements: job.requirements ?? [],
  skills: job.skills ?? [],
});

export const jobRoutes: RouteGroup = async (app, { ctx }) => {
  const { signedIn } = endpoints(app, ctx);
  const { jobs } = ctx.stores;
  const owned = async (request: { params: { id: string } }, userId: number): Promise<JobRecord | null> => {
    const id = pathId(request.params.id);
    return id === null ? null : jobs.get(userId, id);
  };

  /** Breaks the JD down and stores the job with it; the rule-based engine's breakdown is free. */
  const brokenDown = <R>(userId: number, content: JobFields, reply: FastifyReply, store: (breakdown: JdBreakdown, tx: Stores) => Promise<R>) =>
    ctx.metered(userId, aiCall(reply), {
      source: 'jd_organize',
      ask: (ai, call) => ai.breakDownJd(content, call),
      keep: store,
      usage: 'reported',
    });

  signedIn('GET jobs/', (_request, user) => jobs.list(user.id));

  signedIn('POST jobs/', async (request, user, reply) => {
    const reader = bodyOf(request);
    const content = readJob(reader);
    const source = reader.text('source', { label: '来源', max: 20, trim: true }) || 'paste';
    if (reader.failure) return reader.failure;
    return brokenDown(user.id, content, reply, (breakdown, tx) => tx.jobs.create(user.id, content, source, breakdown));
  });

  signedIn('GET jobs/:id/', async (request, user) => (await owned(request, user.id)) ?? missing);

  const update: SignedInHandler<'PATCH jobs/:id/' | 'PUT jobs/:id/'> = async (request, user, reply) => {
    const current = await owned(request, user.id);
    if (!current) return missing;
    const reader = bodyOf(request);
    const content = readJob(reader, current);
    if (reader.failure) return reader.failure;
    // The breakdown is made from the title, company and JD: when none of them changed, it stands.
    if (BREAKDOWN_SOURCES.every((key) => content[key] === (current[key] ?? ''))) {
      return (await jobs.update(user.id, Number(current.id), content, storedBreakdown(current))) ?? missing;
    }
    return brokenDown(user.id, content, reply, async (breakdown, tx) => (await tx.jobs.update(user.id, Number(current.id), content, breakdown)) ?? missing);
  };
  signedIn('PATCH jobs/:id/', update);
  signedIn('PUT jobs/:id/', update);

  signedIn('DELETE jobs/:id/', async (request, user) => {
    const id = pathId(request.params.id);
    // The questions of a job leave the plan with it.
    const removed = id !== null && (await ctx.stores.together(async (tx) => {
      await tx.reviewPlan.removeForJob(user.id, id);
      return tx.jobs.remove(user.id, id);
    }));
    return removed ? null : missing;
  });

  signedIn('POST jobs/recognize-jd/', async (request, user, reply) => {
    const reader = bodyOf(request);
    const text = reader.text('text', { label: '岗位 JD', max: JD_MAX, required: '请先粘贴岗位 JD' });
    if (reader.failure) return reader.failure;
    return ctx.metered(user.id, aiCall(reply), {
      source: 'jd_organize',
      ask: (ai, call) => ai.recognizeJd(text, call),
      usage: (recognized) => [text, JSON.stringify(recognized)],
    });
  });

  signedIn('POST jobs/:id/smart-answer/', async (request, user, reply) => {
    const job = await owned(request, user.id);
    if (!job) return missing;
    const reader = bodyOf(request);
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
  });
};
