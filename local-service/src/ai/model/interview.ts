// The model as interviewer and as reviewer of a finished interview.
import { z } from 'zod';
import type { ConversationMessage, InterviewReview, JobRecord, TranscriptMessage } from '../../../../contract/records/index.ts';
import { isFailure, type Failure } from '../../http/result.ts';
import type { AiCall } from '../call.ts';
import type { InterviewJob, ModelInterviewerScript } from '../provider.ts';
import { AFTER_CLOSING, reviewInterview as reviewWithoutAnswers } from '../rules/interview.ts';
import { clamp } from '../rules/text.ts';
import type { ModelClient } from './client.ts';
import { nonBlank, texts } from './fields.ts';
import { block, jobData, profileData, systemPrompt, userMessage } from './prompt.ts';

/** Main questions of an interview, the self-introduction included. */
const QUESTION_LIMIT = 6;
/** Follow-ups on one question. */
const FOLLOW_UP_LIMIT = 1;

export function planInterview(interview: InterviewJob): ModelInterviewerScript {
  return { kind: 'model', interview: { ...interview, profile: interview.profile ?? null }, conversation: [], questions: 0, followUps: 0, done: false };
}

const turnSchema = z.object({
  action: z.enum(['question', 'follow_up', 'close']),
  message: nonBlank,
});

const turnOperation = {
  name: 'interviewer_turn',
  schema: turnSchema,
  system: systemPrompt('模拟面试官', [
    '你在对候选人进行一场真实感的模拟面试。依据岗位 JD 和候选人的简历提问，问题要具体，可以针对简历中的经历深入。',
    '每次只说一段话、只问一个问题，不要一次抛出多个问题，也不要替候选人回答。',
    '先用一句话自然地回应候选人刚才的回答（不要打分、不要长篇点评），再提出下一个问题。',
    '候选人的回答含糊、空泛或没有回答到点上时，追问具体的背景、本人的做法和结果（action 填 follow_up）；回答具体充分时换下一个问题（action 填 question）。',
    '用户消息末尾的“面试进度”说明本轮能做什么，必须遵守；结束面试时感谢候选人，并提示点击“结束面试”生成复盘（action 填 close）。',
    'message：面试官要说的话，口语化，适合朗读，不超过 150 字，不用 Markdown。',
  ]),
};

const speaker = (role: string) => (role === 'assistant' ? '面试官' : '候选人');

const conversationText = (messages: Array<{ role: string; content: string }>): string =>
  messages.length ? messages.map((message) => `${speaker(message.role)}：${message.content}`).join('\n\n') : '（面试尚未开始）';

function progressNote(script: ModelInterviewerScript): string {
  if (script.questions === 0) {
    return `面试进度：面试刚开始。请先简短问候、说明你是今天的面试官和面试的岗位，再请候选人做自我介绍（这是第 1 个问题，共约 ${QUESTION_LIMIT} 个）。action 填 question。`;
  }
  if (script.questions >= QUESTION_LIMIT && script.followUps >= FOLLOW_UP_LIMIT) {
    return '面试进度：问题已经全部问完。请简短回应候选人最后的回答，然后结束面试。action 填 close。';
  }
  const followUp = script.followUps < FOLLOW_UP_LIMIT ? '如果最后的回答含糊，可以追问一次；' : '当前问题已经追问过，不要再追问；';
  const next = script.questions >= QUESTION_LIMIT
    ? '问题已经全部问完：回答具体时请结束面试（action 填 close）。'
    : `回答具体时提出第 ${script.questions + 1} 个问题（共约 ${QUESTION_LIMIT} 个）。`;
  return `面试进度：已提出 ${script.questions} 个问题。${followUp}${next}对话的最后一条是候选人的最新回答。`;
}

export async function interviewerTurn(
  client: ModelClient,
  script: ModelInterviewerScript,
  answer: string,
  call: AiCall,
): Promise<{ message: string; script: ModelInterviewerScript } | Failure> {
  if (script.done) {
    // Answered without the model: nothing to charge.
    call.report(0);
    return { message: AFTER_CLOSING, script };
  }
  const conversation: ConversationMessage[] = answer.trim() ? [...script.conversation, { role: 'user', content: answer }] : script.conversation;
  const { interview } = script;
  const job = interview.job ?? { id: '', title: interview.title, company: interview.company, jd_text: '' };
  const turn = await client.ask(
    turnOperation,
    userMessage(
      [block('岗位', jobData(job)), block('简历', profileData(interview.profile)), block('面试对话', conversationText(conversation))],
      [progressNote(script)],
    ),
    call,
  );
  if (isFailure(turn)) return turn;
  const message = turn.message.trim();
  const followsUp = turn.action === 'follow_up' && script.questions > 0 && script.followUps < FOLLOW_UP_LIMIT;
  // Past the last question only a follow-up keeps the interview going.
  const closes = script.questions > 0 && (turn.action === 'close' || (script.questions >= QUESTION_LIMIT && !followsUp));
  return {
    message,
    script: {
      ...script,
      conversation: [...conversation, { role: 'assistant', content: message }],
      questions: closes || followsUp ? script.questions : script.questions + 1,
      followUps: followsUp ? script.followUps + 1 : 0,
      done: closes,
    },
  };
}

const dimension = z.object({ score: z.number(), analysis: z.string() });

const reviewSchema = z.object({
  summary: z.string(),
  dimensions: z.object({ professional: dimension, communication: dimension, logic: dimension, job_fit: dimension, adaptability: dimension }),
  highlights: z.array(z.string()),
  improvements: z.array(z.string()),
});

const REVIEW_DIMENSIONS: Array<[keyof z.infer<typeof reviewSchema>['dimensions'], string]> = [
  ['professional', '专业能力'],
  ['communication', '沟通表达'],
  ['logic', '逻辑思维'],
  ['job_fit', '岗位匹配'],
  ['adaptability', '应变能力'],
];

const reviewOperation = {
  name: 'interview_review',
  schema: reviewSchema,
  system: systemPrompt('资深面试官，负责模拟面试结束后的复盘', [
    '依据岗位要求和完整的面试对话，评价候选人的表现。',
    'dimensions：professional 专业能力、communication 沟通表达、logic 逻辑思维、job_fit 岗位匹配、adaptability 应变能力；score 为 0～100 的整数，analysis 说明给分理由，必须用“”引用候选人回答中的原话作为依据。',
    'summary：两三句总体评价。highlights：表现好的地方，1～4 条；improvements：具体的改进建议，1～5 条，每条都指向对话中的某个回答。',
    '没有回答或答非所问的问题要如实反映在评分中。',
  ]),
};

export async function reviewInterview(
  client: ModelClient,
  job: JobRecord | null,
  transcript: TranscriptMessage[],
  call: AiCall,
): Promise<{ score: number; review: InterviewReview } | Failure> {
  // Without a single answer there is nothing to judge: the fixed verdict costs no tokens.
  if (!transcript.some((message) => message.role === 'user' && String(message.content ?? '').trim())) {
    call.report(0);
    return reviewWithoutAnswers(job, transcript);
  }
  const answer = await client.ask(reviewOperation, userMessage([block('岗位', jobData(job)), block('面试对话', conversationText(transcript))]), call);
  if (isFailure(answer)) return answer;
  const dimensions = REVIEW_DIMENSIONS.map(([key, title]) => ({
    title,
    score: clamp(answer.dimensions[key].score),
    analysis: answer.dimensions[key].analysis.trim(),
  }));
  const score = clamp(dimensions.reduce((sum, item) => sum + item.score, 0) / dimensions.length);
  return { score, review: { summary: answer.summary.trim(), dimensions, highlights: texts(answer.highlights, 6), improvements: texts(answer.improvements, 6) } };
}
