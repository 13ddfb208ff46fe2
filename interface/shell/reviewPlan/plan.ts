// What the page reads from the review plan: which items are due by the page's clock and when the next comes.
import { REVIEW_GOOD_TO_LEAVE, REVIEW_INTERVAL_DAYS, type RecordId, type ReviewPlanItem } from '../../../contract/records';
import { formatDateTime } from '../widgets/text';

const DAY_MS = 24 * 3600 * 1000;
const pad2 = (n: number) => String(n).padStart(2, '0');

/** An unreadable due time is never due: it cannot be placed on the schedule. */
const dueTime = (item: ReviewPlanItem): number => Date.parse(item.due_at);

export const isDue = (item: ReviewPlanItem, now: number): boolean => dueTime(item) <= now;

/** Due items, the longest waiting first; equal times keep the service's order. */
export function dueItems(plan: readonly ReviewPlanItem[], now: number): ReviewPlanItem[] {
  return plan.filter((item) => isDue(item, now)).sort((a, b) => dueTime(a) - dueTime(b));
}

export interface ReviewSummary {
  /** Number of items in the plan. */
  total: number;
  due: number;
  /** The item the review starts with. */
  first: ReviewPlanItem | null;
  /** The item that comes next when nothing is due. */
  next: ReviewPlanItem | null;
}

export function reviewSummary(plan: readonly ReviewPlanItem[], now: number): ReviewSummary {
  const due = dueItems(plan, now);
  const upcoming = plan
    .filter((item) => !Number.isNaN(dueTime(item)) && !isDue(item, now))
    .sort((a, b) => dueTime(a) - dueTime(b));
  return { total: plan.length, due: due.length, first: due[0] ?? null, next: upcoming[0] ?? null };
}

/** The questions (by their identifier's text form) whose item is due. */
export const dueQuestionIds = (plan: readonly ReviewPlanItem[], now: number): Set<string> =>
  new Set(dueItems(plan, now).map((item) => String(item.question)));

export const planItemOf = (plan: readonly ReviewPlanItem[], question: RecordId): ReviewPlanItem | undefined =>
  plan.find((item) => String(item.question) === String(question));

const startOfDay = (ms: number): number => {
  const day = new Date(ms);
  day.setHours(0, 0, 0, 0);
  return day.getTime();
};

/** "今天 09:30", "明天 09:30", else "MM/DD HH:mm", by the local calendar. */
export function dueText(dueAt: string, now: number): string {
  const due = Date.parse(dueAt);
  if (Number.isNaN(due)) return dueAt;
  const days = Math.round((startOfDay(due) - startOfDay(now)) / DAY_MS);
  const date = new Date(due);
  const time = `${pad2(date.getHours())}:${pad2(date.getMinutes())}`;
  if (days === 0) return `今天 ${time}`;
  if (days === 1) return `明天 ${time}`;
  return formatDateTime(dueAt);
}

/** "第 2 / 5 轮 · 间隔 3 天". */
export function stepText(item: ReviewPlanItem): string {
  const step = Math.min(Math.max(0, Math.floor(Number(item.step) || 0)), REVIEW_INTERVAL_DAYS.length - 1);
  return `第 ${step + 1} / ${REVIEW_INTERVAL_DAYS.length} 轮 · 间隔 ${REVIEW_INTERVAL_DAYS[step]} 天`;
}

/** How many more good answers in a row take the item out of the plan. */
export const goodAnswersLeft = (item: ReviewPlanItem): number => Math.max(1, REVIEW_GOOD_TO_LEAVE - (Number(item.good_in_a_row) || 0));

/** The scores of the item's answers, oldest first, for its trend chart. */
export const scoreTrend = (item: ReviewPlanItem): number[] => (Array.isArray(item.scores) ? item.scores.map((entry) => Number(entry.score) || 0) : []);
