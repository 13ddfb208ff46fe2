import { cleanTerm, GLOSSARY_LIMITS } from '../../../contract/glossary.ts';
import type { InterviewFinishBody, TranscribeBody, TranscriptMessage } from '../../../contract/records/interviews.ts';
import { aiCall } from '../ai/call.ts';
import type { InterviewerScript } from '../ai/provider.ts';
import type { RouteGroup } from '../context.ts';
import { bodyOf, endpoints } from '../http/endpoints.ts';
import { pathId, type BodyReader } from '../http/reader.ts';
import { uncharged } from '../http/metered.ts';
import { fail, isFailure, notFound, type Failure } from '../http/result.ts';
import { jobTerms, recognitionPrompt, resumeTerms } from '../speech/prompt.ts';
import { noRecognizer } from '../speech/recognize.ts';
import { checkTake, readWav } from '../speech/wav.ts';
import type { InterviewState } from '../store/interviews.ts';
import { planInterview } from './reviewPlan.ts';

const INTERVIEW_TYPES = new Set(['voice', 'video', 'text']);
const MAX_DAY_SECONDS = 24 * 3600;
const MAX_MESSAGES = 400;
const MAX_MESSAGE_CHARS = 10000;
const PCM_BYTES_PER_SECOND = 16000 * 2;

const missing = notFound('面试记录');
const finished = fail(409, '面试已结束，无法继续作答');
const minutesUsedUp = fail(402, '模拟面试时长已用完，请购买权益后继续');
const turnTaken = fail(409, '面试对话已更新，请刷新后重试');

function readTranscript(reader: BodyReader<InterviewFinishBody>): TranscriptMessage[] | undefined {
  const list = reader.list('transcript', '面试对话', MAX_MESSAGES);
  if (list === undefined || reader.failure) return undefined;
  const messages: TranscriptMessage[] = [];
  for (const item of list) {
    const message = item as { role?: unknown; content?: unknown } | null;
    if (typeof message !== 'object' || message === null || (message.role !== 'assistant' && message.role !== 'user') || typeof message.content !== 'string') {
      reader.failure = fail(400, '面试对话格式不正确');
      return undefined;
    }
    if (message.content.length > MAX_MESSAGE_CHARS) {
      reader.failure = fail(413, `单条对话不能超过 ${MAX_MESSAGE_CHARS} 个字符`);
      return undefined;
    }
    messages.push({ role: message.role, content: message.content });
  }
  return messages;
}

/** The user's glossary as sent: texts within the glossary's bounds, nothing else. */
function readTerms(reader: BodyReader<TranscribeBody>): string[] {
  const list = reader.list('terms', '常用术语', GLOSSARY_LIMITS.terms) ?? [];
  if (reader.failure) return [];
  if (!list.every((term) => typeof term === 'string')) {
    reader.failure = fail(400, '常用术语格式不正确');
    return [];
  }
  const terms = list.map(cleanTerm);
  if (terms.some((term) => term.length > GLOSSARY_LIMITS.termChars)) {
    reader.failure = fail(413, `每个常用术语不能超过 ${GLOSSARY_LIMITS.termChars} 个字符`);
    return [];
  }
  return terms;
}

/**
 * The conversation as the service held it, plus the candidate's answers the page sent after it that never
 * reached the service (their reply was lost): a sent conversation that rewrites what was said is not read.
 */
export function withUnheardAnswers(stored: TranscriptMessage[], sent: TranscriptMessage[] | undefined): TranscriptMessage[] {
  if (!sent || sent.length <= stored.length) return stored;
  const same = stored.every((message, index) => sent[index].role === message.role && sent[index].content === message.content);
  const unheard = sent.slice(stored.length);
  return same && unheard.every((message) => message.role === 'user') ? [...stored, ...unheard] : stored;
}

export const interviewRoutes: RouteGroup = async (app, { ctx }) => {
  const { signedIn } = endpoints(app, ctx);
  const { interviews, jobs, quota } = ctx.stores;

  const load = async (request: { params: { id: string } }, userId: number): Promise<InterviewState | Failure> => {
    const id = pathId(request.params.id);
    return (id !== null && (await interviews.state(userId, id))) || missing;
  };

  /**
   * Minutes are charged by the time elapsed since the interview started. When another request charged
   * this interview since it was read, that one's charge stands.
   */
  const charge = async (userId: number, state: InterviewState): Promise<number> => {
    const elapsed = Math.min(MAX_DAY_SECONDS, Math.floor((Date.now() - state.startedAt) / 1000));
    if (elapsed > state.chargedSeconds) {
      await ctx.stores.together(async (tx) => {
        if (await tx.interviews.moveCharged(userId, Number(state.record.id), state.chargedSeconds, elapsed)) {
          await tx.quota.chargeSeconds(userId, elapsed - state.chargedSeconds);
        }
      });
    }
    return elapsed;
  };

  signedIn('GET interviews/', (_request, user) => interviews.list(user.id));

  signedIn('POST interviews/', async (request, user) => {
    const reader = bodyOf(request);
    const jobId = reader.requiredId('job', '岗位', '请先选择目标岗位');
    const type = reader.text('interview_type', { label: '面试形式', max: 20, trim: true }) || 'voice';
    if (reader.failure) return reader.failure;
    if (!INTERVIEW_TYPES.has(type)) return fail(400, '面试形式不正确');
    if (type !== 'text' && !ctx.recognizer) return noRecognizer;
    const job = await jobs.get(user.id, jobId);
    if (!job) return notFound('岗位');
    if ((await quota.secondsRemaining(user.id)) <= 0) return minutesUsedUp;
    // The interviewer's plan is written with the interview, so no interview is ever stored without one.
    const profile = (await ctx.stores.resumes.current(user.id))?.parsed_data ?? null;
    const script = await ctx.ai.planInterview({ title: job.title, company: job.company ?? '', job, profile });
    return interviews.create(user.id, {
      job: jobId,
      job_title: job.title,
      job_company: job.company ?? '',
      interview_type: type,
      script,
    });
  });

  signedIn('GET interviews/:id/', async (request, user) => {
    const state = await load(request, user.id);
    return isFailure(state) ? state : state.record;
  });

  signedIn('DELETE interviews/:id/', async (request, user) => {
    const id = pathId(request.params.id);
    return id !== null && (await interviews.remove(user.id, id)) ? null : missing;
  });

  signedIn('POST interviews/:id/reply/', async (request, user, reply) => {
    const reader = bodyOf(request);
    const answer = reader.text('answer', { label: '回答', max: MAX_MESSAGE_CHARS });
    const elapsedSeconds = reader.optionalInt('elapsed_seconds', { label: '已用时长', min: 0, max: MAX_DAY_SECONDS });
    const plannedMinutes = reader.optionalInt('planned_minutes', { label: '计划时长', min: 1, max: 600 });
    reader.optionalText('answer_detail', { label: '回答详细程度', max: 20 });
    if (reader.failure) return reader.failure;
    const state = await load(request, user.id);
    if (isFailure(state)) return state;
    if (state.record.status === 'completed') return finished;
    await charge(user.id, state);
    if ((await quota.secondsRemaining(user.id)) <= 0) return minutesUsedUp;

    const transcript = [...(state.record.transcript ?? [])];
    const script = state.script as unknown as InterviewerScript;
    let message: string;
    const last = transcript[transcript.length - 1];
    const call = aiCall(reply);
    if (answer.trim() === '' && last?.role === 'assistant') {
      // Asking again without an answer repeats the open question instead of moving on.
      message = last.content;
    } else {
      if (answer.trim() !== '') transcript.push({ role: 'user', content: answer });
      const turn = await ctx.metered(user.id, call, {
        source: 'interview_chat',
        ask: (ai) => ai.interviewerTurn(script, answer, { elapsedSeconds, plannedMinutes }, call),
        // The interview may have been finished, or answered by another reply, while the interviewer
        // was thinking: then this turn is neither saved nor charged.
        keep: async (next, tx) => {
          const said = [...transcript, { role: 'assistant' as const, content: next.message }];
          return (await tx.interviews.saveTurn(user.id, Number(state.record.id), state.turns, said, next.script)) ? next : uncharged(null);
        },
        usage: (next) => [answer, next.message],
      });
      if (isFailure(turn)) return turn;
      if (!turn) {
        const now = await interviews.get(user.id, Number(state.record.id));
        return !now ? missing : now.status === 'completed' ? finished : turnTaken;
      }
      message = turn.message;
      transcript.push({ role: 'assistant', content: message });
    }
    const audio = state.record.interview_type === 'text' ? null : await ctx.speech.synthesize(message, call);
    return { transcript, ...(audio ?? { audio_base64: '' }) };
  });

  signedIn('POST interviews/:id/finish/', async (request, user, reply) => {
    const reader = bodyOf(request);
    const sent = readTranscript(reader);
    const duration = reader.optionalInt('duration_seconds', { label: '面试时长', min: 0, max: MAX_DAY_SECONDS });
    if (reader.failure) return reader.failure;
    const state = await load(request, user.id);
    if (isFailure(state)) return state;
    // Finishing twice is harmless: the first review stands.
    if (state.record.status === 'completed') return state.record;
    const elapsed = await charge(user.id, state);
    // The review judges the conversation as the service held it: the page's copy only adds the answers whose
    // reply was lost, never words put into either side's mouth after the fact.
    const transcript = withUnheardAnswers(state.record.transcript ?? [], sent);
    const job = state.jobId !== null ? await jobs.get(user.id, state.jobId) : null;
    const id = Number(state.record.id);
    const call = aiCall(reply);
    return ctx.metered(user.id, call, {
      source: 'interview_review',
      ask: (ai) => ai.reviewInterview(job, transcript, call),
      keep: async ({ score, review }, tx) => {
        const completed = await tx.interviews.complete(user.id, id, { transcript, duration_seconds: duration ?? elapsed, score, review, engine: call.engine });
        if (completed) await planInterview(tx, user.id, job ? Number(job.id) : null, review.answer_reviews);
        const record = (await tx.interviews.get(user.id, id)) ?? missing;
        // Finished by another request while the review was written: that review stands, and this one is not charged.
        return completed ? record : uncharged(record);
      },
      usage: ({ review }) => [transcript.map((message) => message.content).join('\n'), JSON.stringify(review)],
    });
  });

  signedIn('POST interviews/:id/transcribe/', async (request, user, reply) => {
    const reader = bodyOf(request);
    const base64 = reader.text('audio_base64', { label: '录音', max: 48 * 1024 * 1024, required: '没有收到录音数据' });
    const terms = readTerms(reader);
    if (reader.failure) return reader.failure;
    const state = await load(request, user.id);
    if (isFailure(state)) return state;
    if (state.record.status === 'completed') return finished;
    if (!ctx.recognizer) return noRecognizer;
    const compact = base64.replace(/\s+/g, '');
    if (!/^[A-Za-z0-9+/]+={0,2}$/.test(compact) || compact.length % 4 === 1) return fail(400, '录音数据不是有效的 Base64 文本');
    const bytes = Buffer.from(compact, 'base64');
    const wav = readWav(bytes);
    if (isFailure(wav)) return wav;
    const problem = checkTake(wav);
    if (problem) return problem;
    if ((await quota.secondsRemaining(user.id)) <= 0) return minutesUsedUp;
    // The words the candidate is likely to say: their own glossary, the job's skills, the resume's.
    const job = state.jobId !== null ? await jobs.get(user.id, state.jobId) : null;
    const profile = (await ctx.stores.resumes.current(user.id))?.parsed_data;
    const prompt = recognitionPrompt([terms, jobTerms(job), resumeTerms(profile)]);
    const text = await ctx.recognizer.transcribe(bytes, { prompt, signal: aiCall(reply).signal });
    if (isFailure(text)) return text;
    return { text, duration_seconds: Math.round((wav.dataBytes / PCM_BYTES_PER_SECOND) * 10) / 10 };
  }, { bodyLimit: 48 * 1024 * 1024 });
};
