import type { QuestionCategory, QuestionRecord } from '../../../contract/records/training';

export const QUESTION_CATEGORIES: ReadonlyArray<{ value: QuestionCategory; label: string }> = [
  { value: 'predicted', label: '预测题' },
  { value: 'frequent', label: '高频题' },
  { value: 'professional', label: '专业题' },
];

/** Ascending, as the dialogs list them. */
export const IMPORTANCE_OPTIONS: ReadonlyArray<{ value: number; label: string }> = [
  { value: 1, label: '普通' },
  { value: 2, label: '重要' },
  { value: 3, label: '非常重要' },
];

/** A missing, zero or unreadable importance counts as 1. */
export function importanceOf(question: Pick<QuestionRecord, 'importance'>): number {
  const value = Number(question.importance);
  return Number.isFinite(value) && value !== 0 ? value : 1;
}

export function importanceLabel(importance: number): string {
  if (importance === 3) return '非常重要';
  if (importance === 2) return '重要';
  return '普通';
}

/** The mark of a question an interview asked and the bank took in. */
export const FROM_INTERVIEW = '来自模拟面试';
