// The review plan: questions answered poorly come back on a spaced schedule until they are answered well.

import type { RecordId } from './common';

/** Days between a review and the next, by step; a good answer moves one step on, a poor one back to the first. */
export const REVIEW_INTERVAL_DAYS = [1, 3, 7, 14, 30] as const;

/** An answer scored at least this is a good one; below it the question joins (or restarts) the plan. */
export const REVIEW_PASS_SCORE = 60;

/** Good answers in a row after which a question leaves the plan. */
export const REVIEW_GOOD_TO_LEAVE = 2;

/** Where a scored answer came from: the practice dialog's analysis or an interview's review. */
export type ReviewScoreSource = 'practice' | 'interview';

export interface ReviewScore {
  /** 0 to 100. */
  score: number;
  /** ISO time the answer was scored. */
  at: string;
  source: ReviewScoreSource;
}

export interface ReviewPlanItem {
  id: RecordId;
  /** The question the item brings back. */
  question: RecordId;
  question_content: string;
  /** The question's job; null for a general question. */
  job: RecordId | null;
  /** Empty when the question has no job or its job is gone. */
  job_title: string;
  /** Why the last poor answer was weak. */
  reason: string;
  /** Index into REVIEW_INTERVAL_DAYS. */
  step: number;
  /** ISO time from which the question is due again. */
  due_at: string;
  good_in_a_row: number;
  /** Every scored answer since the item was made, oldest first. */
  scores: ReviewScore[];
  create_datetime: string;
}
