// Preparation for a job: match analyses, the question bank, practice answers and smart answers.

import type { AiEngine, RecordId } from './common';

export type AnalysisType = 'job' | 'resume' | 'match';

export interface MatchInsight {
  score?: number;
  analysis?: string;
}

export interface MatchDimension {
  title?: string;
  score?: number;
  analysis?: string;
  [member: string]: unknown;
}

export interface MatchResult {
  jd_coverage?: number;
  dimensions?: MatchDimension[] | Record<string, unknown> | null;
  competitiveness?: MatchInsight;
  interview_risk?: MatchInsight;
  optimization_impact?: MatchInsight;
  summary?: string;
  analysis?: string;
  core_keywords?: string[] | string;
  missing_keywords?: string[] | string;
  suggestions?: string[] | string;
  optimization_suggestions?: string[] | string;
}

export interface AnalysisRecord {
  id?: RecordId;
  analysis_type?: AnalysisType | string;
  job?: RecordId | null;
  score?: number;
  job_title?: string;
  job_company?: string;
  result?: MatchResult | null;
  create_datetime?: string;
  engine?: AiEngine;
}

export interface GenerateMatchBody {
  job: RecordId;
}

export type QuestionCategory = 'predicted' | 'frequent' | 'professional';

export interface QuestionRecord {
  id: RecordId;
  job?: RecordId | null;
  category?: QuestionCategory | string;
  importance?: number;
  content: string;
  answer_guide?: string;
  is_favorite?: boolean;
  practice_count?: number;
  create_datetime?: string;
  user_answer?: string;
  /** The engine that wrote a generated question; absent for one the user wrote. */
  engine?: AiEngine;
  /** 'interview' for a question an interview asked that the bank took in; absent otherwise. */
  source?: QuestionSource;
}

export type QuestionSource = 'interview';

export interface GenerateQuestionsBody {
  job: RecordId;
  category: QuestionCategory;
  count: number;
}

export interface QuestionCreateBody {
  job: RecordId | null;
  category: QuestionCategory;
  importance: number;
  content: string;
  answer_guide: string;
}

export interface QuestionPatchBody {
  importance?: number;
  content?: string;
  answer_guide?: string;
  category?: QuestionCategory;
}

export interface AnswerBody {
  answer: string;
}

export interface AiAnswer {
  answer: string;
}

export interface AnswerAnalysis {
  score?: number;
  summary?: string;
  strengths?: string[];
  suggestions?: string[];
  improved_answer?: string;
  engine?: AiEngine;
}

export interface ConversationMessage {
  role: 'user' | 'assistant';
  content: string;
}

export interface SmartAnswerBody {
  question: string;
  history: ConversationMessage[];
}

/** The most messages of earlier conversation that a smart answer takes as its history. */
export const SMART_ANSWER_HISTORY_LIMIT = 100;
