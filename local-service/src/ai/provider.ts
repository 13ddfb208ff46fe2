// The one seam between the service and its "AI". Two engines answer it: the rule-based one (./rules),
// deterministic and offline, and the model one (./model) for an OpenAI-compatible endpoint. Every
// operation takes the request's `AiCall` and answers its result or a failure to show.
import type { AnswerAnalysis, ConversationMessage, InterviewReview, JdBreakdown, JobFields, JobRecord, MatchResult, QuestionCategory, QuestionCreateBody, QuestionRecord, RecognizedJd, ResumeAnalysisReport, ResumeProfile, StoredProfile, TranscriptMessage } from '../../../contract/records/index.ts';
import type { Failure } from '../http/result.ts';
import type { AiCall } from './call.ts';

/** The text of a job an engine breaks down. */
export type JobText = Pick<JobFields, 'title' | 'company' | 'jd_text'>;

/** What an engine reads out of a job's description. */
export type { JdBreakdown };

/** A question an engine writes for a job; the job is the caller's to add. */
export type GeneratedQuestion = Omit<QuestionCreateBody, 'job'>;

/** A rewritten resume text and, beside it, what the text still lacks. */
export interface OptimizedText {
  text: string;
  suggestions: string[];
}

/** The job an interview is held for. */
export interface InterviewJob {
  title: string;
  company: string;
  job: JobRecord | null;
  /** The candidate's resume; the model interviewer asks about it. */
  profile?: StoredProfile | null;
}

/** What the rule-based interviewer carries from turn to turn: its planned questions. */
export interface RuleInterviewerScript {
  plan: string[];
  /** Index of the planned question last asked; -1 before the opening. */
  index: number;
  followedUp: boolean;
  done: boolean;
  /** What the job's description says, for replies to the candidate's own questions; absent in older scripts. */
  about?: { role: string; company: string; duties: string[]; skills: string[] };
  /** The start of each answer so far, to notice one given again; absent in older scripts. */
  heard?: string[];
}

/** What the model interviewer carries from turn to turn: the conversation so far. */
export interface ModelInterviewerScript {
  kind: 'model';
  interview: InterviewJob & { profile: StoredProfile | null };
  conversation: ConversationMessage[];
  /** Main questions asked so far. */
  questions: number;
  /** Follow-ups asked on the current question. */
  followUps: number;
  done: boolean;
  /** The questions the interview should cover, planned from the job and the resume; absent in older scripts. */
  plan?: string[];
}

/** Where an interview stands in time, as the page reports it with an answer. */
export interface InterviewPace {
  elapsedSeconds?: number;
  plannedMinutes?: number;
}

/** The interviewer's state between turns, stored with the interview. */
export type InterviewerScript = RuleInterviewerScript | ModelInterviewerScript;

export const isModelScript = (script: unknown): script is ModelInterviewerScript =>
  typeof script === 'object' && script !== null && (script as { kind?: unknown }).kind === 'model';

type Answer<T> = Promise<T | Failure>;

export interface AiProvider {
  recognizeJd(text: string, call: AiCall): Answer<RecognizedJd>;
  breakDownJd(job: JobText, call: AiCall): Answer<JdBreakdown>;
  smartFill(text: string, fallbackMobile: string, call: AiCall): Answer<ResumeProfile>;
  analyzeResume(text: string, call: AiCall): Answer<ResumeAnalysisReport>;
  optimizeText(text: string, call: AiCall): Answer<OptimizedText>;
  matchJob(job: JobRecord, profile: StoredProfile, call: AiCall): Answer<{ score: number; result: MatchResult }>;
  generateQuestions(job: JobRecord, category: QuestionCategory, count: number, existing: Set<string>, call: AiCall): Answer<GeneratedQuestion[]>;
  modelAnswer(question: QuestionRecord, job: JobRecord | null, profile: StoredProfile | null, call: AiCall): Answer<string>;
  analyzeAnswer(question: QuestionRecord, answer: string, job: JobRecord | null, call: AiCall): Answer<AnswerAnalysis>;
  smartAnswer(input: { job: JobRecord; profile: StoredProfile | null; question: string; history: ConversationMessage[] }, call: AiCall): Answer<string>;
  /** The interviewer's state before its opening; asks nothing yet. */
  planInterview(job: InterviewJob): Promise<InterviewerScript>;
  interviewerTurn(script: InterviewerScript, answer: string, pace: InterviewPace, call: AiCall): Answer<{ message: string; script: InterviewerScript }>;
  reviewInterview(job: JobRecord | null, transcript: TranscriptMessage[], call: AiCall): Answer<{ score: number; review: InterviewReview }>;
}
