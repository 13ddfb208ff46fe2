// The one seam between the service and its "AI". The rule-based provider below is deterministic
// and works offline; the model provider (./model) implements the same interface. Every operation
// takes the request's `AiCall` and answers its result or a failure to show; nothing fails offline.
import type {
  AnswerAnalysis,
  ConversationMessage,
  InterviewReview,
  JobRecord,
  MatchResult,
  QuestionCategory,
  QuestionRecord,
  RecognizedJd,
  ResumeAnalysisReport,
  ResumeProfile,
  StoredProfile,
  TranscriptMessage,
} from '../../../contract/records.ts';
import type { Failure } from '../http/result.ts';
import { analyzeAnswer, modelAnswer, smartAnswer } from './answers.ts';
import type { AiCall } from './call.ts';
import {
  interviewerTurn,
  planInterview,
  reviewInterview,
  type InterviewerScript as RuleInterviewerScript,
  type InterviewJob,
} from './interview.ts';
import { breakDownJd, recognizeJd, type JdBreakdown, type JobText } from './jd.ts';
import { matchJob } from './match.ts';
import { isModelScript, type ModelInterviewerScript } from './model/interview.ts';
import { generateQuestions, type GeneratedQuestion } from './questions.ts';
import { analyzeResume, optimizeText, smartFill } from './resume.ts';

/** The interviewer's state between turns, stored with the interview. */
export type InterviewerScript = RuleInterviewerScript | ModelInterviewerScript;

type Answer<T> = Promise<T | Failure>;

export interface AiProvider {
  recognizeJd(text: string, call: AiCall): Answer<RecognizedJd>;
  breakDownJd(job: JobText, call: AiCall): Answer<JdBreakdown>;
  smartFill(text: string, fallbackMobile: string, call: AiCall): Answer<ResumeProfile>;
  analyzeResume(text: string, call: AiCall): Answer<ResumeAnalysisReport>;
  optimizeText(text: string, call: AiCall): Answer<string>;
  matchJob(job: JobRecord, profile: StoredProfile, call: AiCall): Answer<{ score: number; result: MatchResult }>;
  generateQuestions(job: JobRecord, category: QuestionCategory, count: number, existing: Set<string>, call: AiCall): Answer<GeneratedQuestion[]>;
  modelAnswer(question: QuestionRecord, job: JobRecord | null, profile: StoredProfile | null, call: AiCall): Answer<string>;
  analyzeAnswer(question: QuestionRecord, answer: string, job: JobRecord | null, call: AiCall): Answer<AnswerAnalysis>;
  smartAnswer(input: { job: JobRecord; profile: StoredProfile | null; question: string; history: ConversationMessage[] }, call: AiCall): Answer<string>;
  /** The interviewer's state before its opening; asks nothing yet. */
  planInterview(job: InterviewJob): Promise<InterviewerScript>;
  interviewerTurn(script: InterviewerScript, answer: string, call: AiCall): Answer<{ message: string; script: InterviewerScript }>;
  reviewInterview(job: JobRecord | null, transcript: TranscriptMessage[], call: AiCall): Answer<{ score: number; review: InterviewReview }>;
}

export type { InterviewJob };

/** The rule-based interviewer's turn; an interview the model began goes on from the same question. */
export function ruleBasedTurn(script: InterviewerScript, answer: string): { message: string; script: InterviewerScript } {
  if (!isModelScript(script)) return interviewerTurn(script, answer);
  const plan = planInterview(script.interview);
  const index = Math.min(Math.max(script.questions - 1, -1), plan.plan.length - 1);
  return interviewerTurn({ ...plan, index, followedUp: script.followUps > 0, done: script.done }, answer);
}

export function ruleBasedAi(): AiProvider {
  return {
    recognizeJd: async (text) => recognizeJd(text),
    breakDownJd: async (job) => breakDownJd(job),
    smartFill: async (text, fallbackMobile) => smartFill(text, fallbackMobile),
    analyzeResume: async (text) => analyzeResume(text),
    optimizeText: async (text) => optimizeText(text),
    matchJob: async (job, profile) => matchJob(job, profile),
    generateQuestions: async (job, category, count, existing) => generateQuestions(job, category, count, existing),
    modelAnswer: async (question, job, profile) => modelAnswer(question.content, { job, profile }),
    analyzeAnswer: async (question, answer, job) => analyzeAnswer(question, answer, job),
    smartAnswer: async (input) => smartAnswer(input),
    planInterview: async (job) => planInterview(job),
    interviewerTurn: async (script, answer) => ruleBasedTurn(script, answer),
    reviewInterview: async (job, transcript) => reviewInterview(job, transcript),
  };
}
