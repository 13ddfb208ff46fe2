// The model as interviewer and as reviewer of a finished interview.
import { z } from 'zod';
import type { AnswerReview, ConversationMessage, InterviewReview, JobRecord, TranscriptMessage } from '../../../../contract/records/index.ts';
import { isFailure, type Failure } from '../../http/result.ts';
import type { AiCall } from '../call.ts';
import type { InterviewJob, InterviewPace, ModelInterviewerScript } from '../provider.ts';
import { questionCore } from '../rules/answerJudge.ts';
import { AFTER_CLOSING, reviewInterview as reviewWithoutAnswers } from '../rules/interview.ts';
import { clamp, excerpt } from '../rules/text.ts';
import type { Checked, ModelClient } from './client.ts';
import { coveragePlan, fitPlan } from './coverage.ts';
import { nonBlank, texts } from './fields.ts';
import { conversationWithin, isNonAnswer } from './interviewContext.ts';
import { block, capped, jobData, profileData, quotedNotSaid, systemPrompt, userMessage } from './prompt.ts';
import { quoteChecker, quotes } from './quotes.ts';
import { answerRubric, REVIEW_DIMENSIONS, reviewRubric } from './rubric.ts';

/** Main questions of an interview without a planned length, the self-introduction included. */
const QUESTION_LIMIT = 6;
/** Main questions asked before the interview may end, unless its time runs out. */
const MIN_QUESTIONS = 4;
/** Main questions of the longest planned interview. */
const MAX_QUESTIONS = 10;
/** A main question with its follow-up takes about this long. */
const MINUTES_PER_QUESTION = 3.5;
/** Follow-ups on one question. */
const FOLLOW_UP_LIMIT = 1;
/** The longest the job's and the resume's texts are read by the interviewer. */
const SOURCE_CHARS = 2500;

export function planInterview(interview: InterviewJob): ModelInterviewerScript {
  const profile = interview.profile ?? null;
  return {
    kind: 'model',
    interview: { ...interview, profile },
    conversation: [],
    questions: 0,
    followUps: 0,
    done: false,
    plan: coveragePlan({ ...interview, profile }),
  };
}

const turnSchema = z.object({
  action: z.enum(['question', 'follow_up', 'close']),
  message: nonBlank,
});

type Turn = z.infer<typeof turnSchema>;

const TURN_TASK = systemPrompt('模拟面试官', [
  '你在对候选人进行一场真实感的模拟面试。依据岗位 JD、候选人的简历和“面试计划”提问，问题要具体，可以针对简历中的项目和实习深入。',
  '每次只说一段话、只问一个问题，不要一次抛出多个问题，也不要替候选人回答。',
  '先用一句话自然地回应候选人刚才的回答（不要打分、不要长篇点评；只肯定回答里真有的东西，回答里没有数据就不要夸“数据具体”），再提出下一个问题。',
  '候选人的回答含糊、空泛、只堆砌名词时，追问本人具体做了什么、怎么做的、结果如何（action 填 follow_up）；回答具体充分时按面试计划换下一个问题（action 填 question）。',
  '候选人说不知道、没做过、不记得时，不要追问细节或数据：给一句提示或安慰，然后换下一个话题（action 填 question）。',
  '已经问过的问题不要再问；候选人在面试末尾提问时，先简短回答再结束。',
  '用户消息末尾的“面试进度”说明本轮能做什么，必须遵守；结束面试时感谢候选人，并提示点击“结束面试”生成复盘（action 填 close）。',
  'message：面试官要说的话，口语化，适合朗读，不超过 150 字，不用 Markdown。',
]);

/** Where the interview stands: how many questions it has room for, and whether its time is up. */
interface Pacing {
  /** Main questions this interview asks in all. */
  target: number;
  timeUp: boolean;
  /** Room for one more question at most: no follow-ups. */
  hurry: boolean;
  note: string;
}

function pacing(script: ModelInterviewerScript, { elapsedSeconds = 0, plannedMinutes }: InterviewPace): Pacing {
  if (!plannedMinutes) return { target: QUESTION_LIMIT, timeUp: false, hurry: false, note: '' };
  const target = clamp(plannedMinutes / MINUTES_PER_QUESTION, MIN_QUESTIONS, MAX_QUESTIONS);
  const left = plannedMinutes * 60 - elapsedSeconds;
  const timeUp = script.questions > 0 && left <= 0;
  const hurry = left < (plannedMinutes * 60) / target;
  const note = `时间：已进行约 ${Math.round(elapsedSeconds / 60)} 分钟，计划 ${plannedMinutes} 分钟${timeUp ? '，时间已到' : hurry ? '，时间所剩不多' : ''}。`;
  return { target, timeUp, hurry, note };
}

/** The plan's question for the next main question; the candidate's own questions come last. */
function nextQuestion(plan: string[], asked: number, target: number): string | null {
  if (plan.length === 0) return null;
  if (asked >= target - 1) return plan[plan.length - 1];
  return asked < plan.length - 1 ? plan[asked] : null;
}

const planText = (plan: string[], asked: number): string =>
  plan.map((question, index) => `${index + 1}. ${index < asked ? '（已问）' : ''}${question}`).join('\n');

function progressNote(script: ModelInterviewerScript, pace: Pacing, nonAnswer: boolean, next: string | null): string {
  const { target, timeUp, hurry } = pace;
  const topic = next ? `，按面试计划问：${next}` : '，围绕岗位要求或简历中还没谈到的经历';
  if (script.questions === 0) {
    return `面试进度：面试刚开始。请先简短问候、说明你是今天的面试官和面试的岗位，再请候选人做自我介绍（这是第 1 个问题，共约 ${target} 个）。action 填 question。`;
  }
  if (mustClose(script, pace)) {
    return `面试进度：${timeUp ? '计划的面试时间已到' : '问题已经全部问完'}。请简短回应候选人最后的话（候选人提了问题就先简短回答），然后结束面试。action 填 close。`;
  }
  const followUp = nonAnswer
    ? '候选人表示答不上来：不要追问，给一句提示后换下一个话题；'
    : hurry
      ? '时间不多了，不要追问；'
      : script.followUps < FOLLOW_UP_LIMIT ? '如果最后的回答含糊，可以追问一次；' : '当前问题已经追问过，不要再追问；';
  const nextStep = script.questions >= target
    ? '问题已经全部问完：回答具体时请结束面试（action 填 close）。'
    : `回答具体时提出第 ${script.questions + 1} 个问题（共约 ${target} 个）${topic}。${script.questions < MIN_QUESTIONS ? `至少要问满 ${MIN_QUESTIONS} 个问题，现在不能结束。` : ''}`;
  return `面试进度：已提出 ${script.questions} 个问题。${followUp}${nextStep}对话的最后一条是候选人的最新回答。`;
}

const CLOSING = '好的，今天的模拟面试就到这里，感谢你的回答。你可以点击“结束面试”生成复盘。';

/** Whether this turn has to end the interview: its time is up, or every question and follow-up has been asked. */
const mustClose = (script: ModelInterviewerScript, pace: Pacing): boolean =>
  script.questions > 0 && (pace.timeUp || (script.questions >= pace.target && script.followUps >= FOLLOW_UP_LIMIT));

/** The turn checked against the state of the interview; a turn that breaks it is asked again, then set right. */
function turnCheck(script: ModelInterviewerScript, pace: Pacing, nonAnswer: boolean, next: string | null) {
  const fallback = next ?? '请再讲一段与这个岗位最相关的经历：你做了什么、怎么做的、结果如何？';
  return (turn: Turn): Checked<Turn> => {
    if (script.questions === 0) return { problems: [], mended: turn };
    if (mustClose(script, pace)) {
      return turn.action === 'close'
        ? { problems: [], mended: turn }
        : { problems: ['面试到了结束的时候，不能再提问：请简短回应候选人后结束面试，action 填 close'], mended: { action: 'close', message: CLOSING } };
    }
    if (turn.action === 'close' && script.questions < MIN_QUESTIONS && !pace.timeUp) {
      return {
        problems: [`还不能结束面试：至少要问 ${MIN_QUESTIONS} 个问题，现在只问了 ${script.questions} 个。请回应候选人后提出下一个问题，action 填 question`],
        mended: { action: 'question', message: `好的。${fallback}` },
      };
    }
    if (turn.action === 'follow_up' && nonAnswer) {
      return {
        problems: ['候选人已经表示答不上来，不要追问细节：请给一句提示或安慰，然后换下一个话题，action 填 question'],
        mended: { action: 'question', message: `没关系，我们换一个问题。${fallback}` },
      };
    }
    return { problems: [], mended: turn };
  };
}

export async function interviewerTurn(
  client: ModelClient,
  script: ModelInterviewerScript,
  answer: string,
  pace: InterviewPace,
  call: AiCall,
): Promise<{ message: string; script: ModelInterviewerScript } | Failure> {
  if (script.done) {
    // Answered without the model: nothing to charge.
    call.report(0);
    return { message: AFTER_CLOSING, script };
  }
  const conversation: ConversationMessage[] = answer.trim() ? [...script.conversation, { role: 'user', content: answer }] : script.conversation;
  const { interview } = script;
  const plan = script.plan ?? coveragePlan(interview);
  const job = interview.job ?? { id: '', title: interview.title, company: interview.company, jd_text: '' };
  const timing = pacing(script, pace);
  const fitted = fitPlan(plan, timing.target);
  const nonAnswer = script.questions > 0 && isNonAnswer(answer);
  const next = nextQuestion(fitted, script.questions, timing.target);
  const turn = await client.ask(
    { name: 'interviewer_turn', schema: turnSchema, maxTokens: 600, system: TURN_TASK, check: turnCheck(script, timing, nonAnswer, next) },
    userMessage(
      [
        block('岗位', capped(jobData(job), SOURCE_CHARS)),
        block('简历', capped(profileData(interview.profile), SOURCE_CHARS)),
        block('面试计划', planText(fitted, script.questions)),
        block('面试对话', conversationWithin(conversation)),
      ],
      [timing.note, progressNote(script, timing, nonAnswer, next)].filter(Boolean),
    ),
    call,
  );
  if (isFailure(turn)) return turn;
  const message = turn.message.trim();
  const followsUp = turn.action === 'follow_up' && script.questions > 0 && script.followUps < FOLLOW_UP_LIMIT && !nonAnswer && !timing.hurry;
  // Past the time the interview ends; past the last question only a follow-up keeps it going; before the
  // fourth question only the time can end it.
  const mayClose = script.questions >= MIN_QUESTIONS || timing.timeUp;
  const closes = script.questions > 0 && ((turn.action === 'close' && mayClose) || timing.timeUp || (script.questions >= timing.target && !followsUp));
  return {
    message,
    script: {
      ...script,
      plan,
      conversation: [...conversation, { role: 'assistant', content: message }],
      questions: closes || followsUp ? script.questions : script.questions + 1,
      followUps: followsUp ? script.followUps + 1 : 0,
      done: closes,
    },
  };
}

const contentOf = (message: TranscriptMessage | undefined): string => String(message?.content ?? '').trim();

/** Whether the message at `index` is an answer: a candidate's text not said after the interview closed. */
const isAnswer = (transcript: TranscriptMessage[], index: number): boolean =>
  transcript[index].role === 'user' && contentOf(transcript[index]) !== '' && contentOf(transcript[index + 1]) !== AFTER_CLOSING;

/** Each answer of a transcript with the interviewer's message it replied to, in order. */
function answersOf(transcript: TranscriptMessage[]): Array<{ question: string; answer: string }> {
  const result: Array<{ question: string; answer: string }> = [];
  let question = '';
  transcript.forEach((message, index) => {
    if (message.role === 'assistant') question = contentOf(message);
    else if (isAnswer(transcript, index)) result.push({ question, answer: contentOf(message) });
  });
  return result;
}

/** The transcript as the reviewer reads it, each answer numbered. */
function numberedTranscript(transcript: TranscriptMessage[]): string {
  let count = 0;
  return transcript
    .map((message, index) => {
      const content = contentOf(message);
      if (message.role === 'assistant') return `面试官：${content}`;
      if (!content) return null;
      return isAnswer(transcript, index) ? `（回答 ${(count += 1)}）候选人：${content}` : `候选人：${content}`;
    })
    .filter((line) => line !== null)
    .join('\n\n');
}

const dimension = z.object({ score: z.number(), analysis: z.string() });

const reviewSchema = z.object({
  // Each answer is judged before the whole.
  answer_reviews: z.array(z.object({ answer: z.number(), score: z.number(), reason: z.string() })),
  dimensions: z.object({ professional: dimension, communication: dimension, logic: dimension, job_fit: dimension, adaptability: dimension }),
  summary: z.string(),
  highlights: z.array(z.string()),
  improvements: z.array(z.string()),
});

type Review = z.infer<typeof reviewSchema>;

const REVIEW_TASK = systemPrompt('资深面试官，负责模拟面试结束后的复盘', [
  '依据岗位要求和完整的面试对话评价候选人。先逐题打分，再给五个维度打分，最后写总体评价。',
  'answer_reviews：对话中每个标了“（回答 n）”的回答一项，按顺序：answer 填编号 n，score 为这一个回答的 0～100 整数分，reason 是一句话理由，必须用“”引用这个回答里的原话。',
  ...answerRubric(),
  ...reviewRubric(),
  'dimensions：professional 专业能力、communication 沟通表达、logic 逻辑思维、job_fit 岗位匹配、adaptability 应变能力；score 为 0～100 的整数，analysis 说明给分理由，用“”引用候选人回答中的原话作为依据。',
  'summary：两三句总体评价。highlights：回答中真实存在的亮点，0～4 条（没有就留空列表）；improvements：具体的改进建议，1～5 条，每条都指向对话中的某个回答。',
  '用“”括起来的只能是对话中原样出现过的话；其他词语不要加引号。',
]);

/** A dimension is no better than the answers it rests on: at most this far above their mean. */
const DIMENSION_MARGIN = 20;

/** The review checked against the transcript: every answer judged, every quote said. */
function reviewCheck(transcript: TranscriptMessage[], answers: Array<{ answer: string }>) {
  return (review: Review, mask: (text: string) => string): Checked<Review> => {
    const unfounded = quoteChecker(mask(transcript.map((message) => String(message.content ?? '')).join('\n')));
    const problems: string[] = [];
    const invented: string[] = [];
    const seen = new Set<number>();
    const answerReviews = review.answer_reviews.flatMap((item) => {
      const answer = answers[item.answer - 1];
      if (!answer || seen.has(item.answer)) return [];
      seen.add(item.answer);
      const notSaid = quoteChecker(mask(answer.answer))(item.reason);
      invented.push(...notSaid);
      const plainQuote = `原话：“${excerpt(mask(answer.answer), 40)}”`;
      if (notSaid.length) return [{ ...item, reason: plainQuote }];
      if (!quotes(item.reason)) {
        problems.push(`回答 ${item.answer} 的 reason 没有引用原话`);
        return [{ ...item, reason: `${item.reason.trim()}（${plainQuote}）` }];
      }
      return [item];
    });
    const missing = answers.map((_, index) => index + 1).filter((number) => !seen.has(number));
    if (missing.length) problems.push(`缺少这些回答的逐题评分：${missing.slice(0, 10).join('、')}`);
    const keep = (text: string) => {
      const notSaid = unfounded(text);
      invented.push(...notSaid);
      return notSaid.length === 0;
    };
    const dimensions = Object.fromEntries(
      Object.entries(review.dimensions).map(([key, item]) => [key, keep(item.analysis) ? item : { ...item, analysis: '' }]),
    ) as Review['dimensions'];
    const mended: Review = {
      ...review,
      answer_reviews: answerReviews,
      dimensions,
      summary: keep(review.summary) ? review.summary : '',
      highlights: review.highlights.filter(keep),
      improvements: review.improvements.filter(keep),
    };
    if (invented.length) problems.unshift(quotedNotSaid(invented, '面试对话'));
    return { problems, mended };
  };
}

export async function reviewInterview(
  client: ModelClient,
  job: JobRecord | null,
  transcript: TranscriptMessage[],
  call: AiCall,
): Promise<{ score: number; review: InterviewReview } | Failure> {
  const answers = answersOf(transcript);
  // Without a single answer there is nothing to judge: the fixed verdict costs no tokens.
  if (answers.length === 0) {
    call.report(0);
    return reviewWithoutAnswers(job, transcript);
  }
  const review = await client.ask(
    { name: 'interview_review', schema: reviewSchema, maxTokens: 1500 + answers.length * 150, system: REVIEW_TASK, check: reviewCheck(transcript, answers) },
    userMessage([block('岗位', jobData(job)), block('面试对话', numberedTranscript(transcript))]),
    call,
  );
  if (isFailure(review)) return review;
  const answerReviews: AnswerReview[] = review.answer_reviews
    .sort((a, b) => a.answer - b.answer)
    .map((item) => ({ question: questionCore(answers[item.answer - 1].question), score: clamp(item.score), reason: item.reason.trim() }));
  const ceiling = answerReviews.length
    ? answerReviews.reduce((sum, item) => sum + item.score, 0) / answerReviews.length + DIMENSION_MARGIN
    : 100;
  const dimensions = REVIEW_DIMENSIONS.map(({ key, name }) => {
    const item = review.dimensions[key as keyof Review['dimensions']];
    return { title: name, score: clamp(Math.min(item.score, ceiling)), analysis: item.analysis.trim() };
  });
  const score = clamp(dimensions.reduce((sum, item) => sum + item.score, 0) / dimensions.length);
  return {
    score,
    review: {
      summary: review.summary.trim(),
      dimensions,
      highlights: texts(review.highlights, 6),
      improvements: texts(review.improvements, 6),
      answer_reviews: answerReviews,
    },
  };
}
