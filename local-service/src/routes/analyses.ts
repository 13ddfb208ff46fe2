import { aiCall } from '../ai/call.ts';
import { completeness, profileText } from '../ai/rules/profile.ts';
import type { RouteGroup } from '../context.ts';
import { bodyOf, endpoints } from '../http/endpoints.ts';
import { fail, notFound } from '../http/result.ts';

export const analysisRoutes: RouteGroup = async (app, { ctx }) => {
  const { signedIn } = endpoints(app, ctx);
  const { analyses, jobs, resumes, interviews, usage } = ctx.stores;

  signedIn('GET analyses/', (_request, user) => analyses.list(user.id));

  signedIn('POST analyses/generate-match/', async (request, user, reply) => {
    const reader = bodyOf(request);
    const jobId = reader.requiredId('job', '岗位', '请先选择目标岗位');
    if (reader.failure) return reader.failure;
    const job = await jobs.get(user.id, jobId);
    if (!job) return notFound('岗位');
    const profile = (await resumes.current(user.id))?.parsed_data;
    if (!profile || completeness(profile) === 0) return fail(400, '请先完善在线简历，再进行岗位匹配分析');
    const call = aiCall(reply);
    return ctx.metered(user.id, call, {
      source: 'job_match',
      ask: (ai, call) => ai.matchJob(job, profile, call),
      keep: ({ score, result }, tx) =>
        tx.analyses.create(user.id, {
          analysis_type: 'match',
          job: jobId,
          score,
          job_title: job.title,
          job_company: job.company ?? '',
          result,
          engine: call.engine,
        }),
      usage: ({ result }) => [`${job.jd_text}\n${profileText(profile)}`, JSON.stringify(result)],
    });
  });

  signedIn('GET analyses/token-usage/', async (_request, user) => {
    const [{ seconds, count }, report] = await Promise.all([interviews.totals(user.id), usage.report(user.id)]);
    return { ...report, interview_seconds: seconds, interview_count: count };
  });
};
