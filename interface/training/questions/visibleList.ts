import type { QuestionRecord } from '../../../contract/records/training';
import { importanceOf } from './questionKinds';

export const PAGE_SIZE = 8;

export type ListFilter = 'all' | 'favorite' | 'review' | '3' | '2' | '1';
export type SortOrder = 'new' | 'old' | 'importance';

export const LIST_FILTERS: ReadonlyArray<{ value: ListFilter; label: string }> = [
  { value: 'all', label: '全部题目' },
  { value: 'favorite', label: '我的收藏' },
  { value: 'review', label: '待复习' },
  { value: '3', label: '非常重要' },
  { value: '2', label: '重要' },
  { value: '1', label: '普通' },
];

export const SORT_ORDERS: ReadonlyArray<{ value: SortOrder; label: string }> = [
  { value: 'new', label: '最新创建' },
  { value: 'old', label: '最早创建' },
  { value: 'importance', label: '重要程度' },
];

export interface VisibleRow {
  question: QuestionRecord;
  number: string;
}

export interface VisibleList {
  /** Number of questions after the job and list filters. */
  total: number;
  /** The page actually shown: never beyond the last page. */
  page: number;
  rows: VisibleRow[];
}

function keptByFilter(question: QuestionRecord, filter: ListFilter, due: ReadonlySet<string>): boolean {
  if (filter === 'all') return true;
  if (filter === 'favorite') return Boolean(question.is_favorite);
  if (filter === 'review') return due.has(String(question.id));
  return importanceOf(question) === Number(filter);
}

function timeOf(question: QuestionRecord): number {
  return question.create_datetime ? Date.parse(question.create_datetime) : Number.NaN;
}

// An unreadable time compares as equal to any other, so it keeps its place where it can.
function byTime(direction: 1 | -1) {
  return (a: QuestionRecord, b: QuestionRecord): number => {
    const ta = timeOf(a);
    const tb = timeOf(b);
    if (Number.isNaN(ta) || Number.isNaN(tb)) return 0;
    return (ta - tb) * direction;
  };
}

const COMPARATORS: Record<SortOrder, (a: QuestionRecord, b: QuestionRecord) => number> = {
  new: byTime(-1),
  old: byTime(1),
  importance: (a, b) => importanceOf(b) - importanceOf(a),
};

/** Running number of a row in the whole filtered list, at least two digits. */
export function rowNumber(position: number): string {
  return String(position).padStart(2, '0');
}

export function pageCount(total: number, pageSize: number = PAGE_SIZE): number {
  return Math.max(1, Math.ceil(total / pageSize));
}

/**
 * Filters by job and list filter, sorts stably and cuts out the page, held within range. `due` holds the
 * questions (by identifier text) whose review is due, for the filter "待复习".
 */
export function buildVisibleList(
  questions: readonly QuestionRecord[],
  selectedJob: string,
  filter: ListFilter,
  sort: SortOrder,
  page: number,
  due: ReadonlySet<string> = new Set(),
): VisibleList {
  const filtered = questions
    .filter((question) => selectedJob === '' || (question.job !== undefined && question.job !== null && String(question.job) === selectedJob))
    .filter((question) => keptByFilter(question, filter, due));
  // Array.prototype.sort is stable: equal keys keep the service's order.
  const sorted = [...filtered].sort(COMPARATORS[sort]);
  const shownPage = Math.min(Math.max(1, Math.floor(page)), pageCount(sorted.length));
  const start = (shownPage - 1) * PAGE_SIZE;
  return {
    total: sorted.length,
    page: shownPage,
    rows: sorted.slice(start, start + PAGE_SIZE).map((question, index) => ({ question, number: rowNumber(start + index + 1) })),
  };
}
