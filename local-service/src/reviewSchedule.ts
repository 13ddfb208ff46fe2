import { REVIEW_GOOD_TO_LEAVE, REVIEW_INTERVAL_DAYS, REVIEW_PASS_SCORE } from '../../contract/records/reviewPlan.ts';

const DAY_MS = 24 * 3600 * 1000;

/** Where an item of the plan stands. */
export interface PlanPosition {
  step: number;
  goodInARow: number;
}

/** What a scored answer does to its question's place in the plan. */
export type PlanMove =
  /** A good answer to a question outside the plan: nothing to bring back. */
  | { kind: 'none' }
  | { kind: 'leaves' }
  /** `poor`: the answer was weak, so its reason replaces the item's. */
  | { kind: 'due'; step: number; goodInARow: number; dueAt: number; poor: boolean };

export const dueAfter = (step: number, at: number): number => at + REVIEW_INTERVAL_DAYS[step] * DAY_MS;

/** The move a score makes at time `at` (epoch ms), from the item's position or none when the question is not planned. */
export function afterAnswer(current: PlanPosition | null, score: number, at: number): PlanMove {
  if (score < REVIEW_PASS_SCORE) return { kind: 'due', step: 0, goodInARow: 0, dueAt: dueAfter(0, at), poor: true };
  if (!current) return { kind: 'none' };
  const goodInARow = current.goodInARow + 1;
  if (goodInARow >= REVIEW_GOOD_TO_LEAVE) return { kind: 'leaves' };
  const step = Math.min(current.step + 1, REVIEW_INTERVAL_DAYS.length - 1);
  return { kind: 'due', step, goodInARow, dueAt: dueAfter(step, at), poor: false };
}
