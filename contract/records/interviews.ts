// Mock interviews: their conversation, replies, transcription and review.

import type { AiEngine, RecordId } from './common';

export type InterviewType = 'voice' | 'video' | 'text';

export interface TranscriptMessage {
  role: 'assistant' | 'user' | string;
  content: string;
}

export interface ReviewDimension {
  title: string;
  score: number;
  analysis?: string;
}

/** One answer of the interview as the review judged it. */
export interface AnswerReview {
  /** The interviewer's question the answer replied to. */
  question: string;
  /** 0 to 100. */
  score: number;
  /** One line on why, quoting the answer in “”. */
  reason: string;
}

export interface InterviewReview {
  summary?: string;
  dimensions?: ReviewDimension[];
  highlights?: string[];
  improvements?: string[];
  /** Each answered question in the order asked. */
  answer_reviews?: AnswerReview[];
}

export interface InterviewRecord {
  id: RecordId;
  job?: RecordId | null;
  job_title?: string;
  job_company?: string;
  interview_type?: InterviewType | string;
  status?: string;
  score?: number;
  duration_seconds?: number;
  create_datetime?: string;
  transcript?: TranscriptMessage[];
  review?: InterviewReview | null;
  /** The engine that made the review; absent before the interview is finished. */
  engine?: AiEngine;
}

export interface InterviewCreateBody {
  job: RecordId;
  interview_type: InterviewType;
}

export interface InterviewReplyBody {
  answer: string;
  planned_minutes?: number;
  elapsed_seconds?: number;
  answer_detail?: string;
}

export interface InterviewReply {
  transcript: TranscriptMessage[];
  audio_base64?: string;
  audio_mime?: string;
}

/**
 * Body of `interviews/{id}/finish/`; the forced end sends an empty object. The service reviews the
 * conversation it stored and does not read a sent transcript.
 */
export interface InterviewFinishBody {
  transcript?: TranscriptMessage[];
  duration_seconds?: number;
}

export interface TranscribeBody {
  audio_base64: string;
  /** The user's own glossary, passed to the recogniser as words to expect. */
  terms?: string[];
}

export interface TranscribeAnswer {
  text: string;
  duration_seconds?: number;
}
