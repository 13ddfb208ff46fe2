// The one seam between the service and its "AI". The rule-based provider below is deterministic
// and works offline; a model-backed provider implements the same interface.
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
} from '../../../interface/service/records.ts';
import { analyzeAnswer, modelAnswer, smartAnswer } from './answers.ts';
import { interviewerTurn, planInterview, reviewInterview, type InterviewerScript, type InterviewJob } from './interview.ts';
import { breakDownJd, recognizeJd, type JdBreakdown, type JobText } from './jd.ts';
import { matchJob } from './match.ts';
import { generateQuestions, type GeneratedQuestion } from './questions.ts';
import { analyzeResume, optimizeText, smartFill } from './resume.ts';

export interface AiProvider {
  recognizeJd(text: string): Promise<RecognizedJd>;
  breakDownJd(job: JobText): Promise<JdBreakdown>;
  smartFill(text: string, fallbackMobile: string): Promise<ResumeProfile>;
  analyzeResume(text: string): Promise<ResumeAnalysisReport>;
  optimizeText(text: string): Promise<string>;
  matchJob(job: JobRecord, profile: StoredProfile): Promise<{ score: number; result: MatchResult }>;
  generateQuestions(job: JobRecord, category: QuestionCategory, count: number, existing: Set<string>): Promise<GeneratedQuestion[]>;
  modelAnswer(question: QuestionRecord, job: JobRecord | null, profile: StoredProfile | null): Promise<string>;
  analyzeAnswer(question: QuestionRecord, answer: string, job: JobRecord | null): Promise<AnswerAnalysis>;
  smartAnswer(input: { job: JobRecord; profile: StoredProfile | null; question: string; history: ConversationMessage[] }): Promise<string>;
  planInterview(job: InterviewJob): Promise<InterviewerScript>;
  interviewerTurn(script: InterviewerScript, answer: string): Promise<{ message: string; script: InterviewerScript }>;
  reviewInterview(job: JobRecord | null, transcript: TranscriptMessage[]): Promise<{ score: number; review: InterviewReview }>;
}

export type { InterviewerScript, InterviewJob };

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
    interviewerTurn: async (script, answer) => interviewerTurn(script, answer),
    reviewInterview: async (job, transcript) => reviewInterview(job, transcript),
  };
}
