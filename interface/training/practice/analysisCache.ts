import type { AnswerAnalysis, RecordId } from '../../../contract/records';

// The one client-side cache: the last analysis of each question's answer.
export function analysisCacheKey(id: RecordId): string {
  return `qurel.question.analysis.${String(id)}`;
}

/** The cached analysis, or null when none is stored or the stored text cannot be read. */
export function readCachedAnalysis(id: RecordId): AnswerAnalysis | null {
  const text = localStorage.getItem(analysisCacheKey(id));
  if (text === null) return null;
  try {
    const value: unknown = JSON.parse(text);
    return value !== null && typeof value === 'object' && !Array.isArray(value) ? (value as AnswerAnalysis) : null;
  } catch {
    return null;
  }
}

/** Stores the analysis; false when the storage is full, which leaves the older cached analysis. Never throws. */
export function writeCachedAnalysis(id: RecordId, analysis: AnswerAnalysis): boolean {
  try {
    localStorage.setItem(analysisCacheKey(id), JSON.stringify(analysis));
    return true;
  } catch {
    return false;
  }
}
