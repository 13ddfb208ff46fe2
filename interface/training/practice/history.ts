// Every analysed answer of a question, kept on this machine per signed-in user and question (the newest
// KEPT_ATTEMPTS), so that tries can be compared. The single latest analysis keeps its own cache key.
import { SessionStore } from '../../service';
import type { AnswerAnalysis, RecordId } from '../../service/records';

export const KEPT_ATTEMPTS = 20;
const PREFIX = 'qurel.practice.';

export interface PracticeAttempt {
  /** ISO time of the analysis. */
  at: string;
  answer: string;
  score: number;
  analysis: AnswerAnalysis;
}

/** An attempt with its change from the attempt before it; none for the first. */
export interface HistoryEntry extends PracticeAttempt {
  change: number | null;
}

// Ids are encoded so that no user id and question id can spell another pair's key.
const userPrefix = (user: string) => `${PREFIX}${encodeURIComponent(user)}:`;
const questionKey = (user: string, id: RecordId) => `${userPrefix(user)}${encodeURIComponent(String(id))}`;

function isAttempt(value: unknown): value is PracticeAttempt {
  if (value === null || typeof value !== 'object') return false;
  const attempt = value as Partial<PracticeAttempt>;
  return (
    typeof attempt.at === 'string' &&
    typeof attempt.answer === 'string' &&
    typeof attempt.score === 'number' &&
    attempt.analysis !== null &&
    typeof attempt.analysis === 'object'
  );
}

function read(key: string): PracticeAttempt[] {
  try {
    const value: unknown = JSON.parse(localStorage.getItem(key) ?? '[]');
    return Array.isArray(value) ? value.filter(isAttempt) : [];
  } catch {
    return [];
  }
}

/** The question's attempts, newest first; empty when signed out. */
export function practiceAttempts(id: RecordId): PracticeAttempt[] {
  const user = SessionStore.userKey();
  return user === null ? [] : read(questionKey(user, id));
}

/** Keeps one analysed answer as the newest attempt; the oldest beyond the limit go. Returns the attempts. */
export function recordAttempt(id: RecordId, answer: string, analysis: AnswerAnalysis, now: Date = new Date()): PracticeAttempt[] {
  const user = SessionStore.userKey();
  if (user === null) return [];
  const attempt: PracticeAttempt = { at: now.toISOString(), answer, score: Number(analysis.score) || 0, analysis };
  const attempts = [attempt, ...read(questionKey(user, id))].slice(0, KEPT_ATTEMPTS);
  try {
    localStorage.setItem(questionKey(user, id), JSON.stringify(attempts));
  } catch {
    // A full storage keeps the older history; the analysis itself is still shown.
    return read(questionKey(user, id));
  }
  return attempts;
}

/** Newest first, each with its score's change from the attempt made before it. */
export function historyEntries(attempts: readonly PracticeAttempt[]): HistoryEntry[] {
  return attempts.map((attempt, index) => {
    const before = attempts[index + 1];
    return { ...attempt, change: before ? attempt.score - before.score : null };
  });
}

/** "78 分 ↑11", "60 分 ↓4", "70 分 持平", or only the score for the first attempt. */
export function scoreText(entry: HistoryEntry): string {
  const score = `${entry.score} 分`;
  if (entry.change === null) return score;
  if (entry.change > 0) return `${score} ↑${entry.change}`;
  if (entry.change < 0) return `${score} ↓${-entry.change}`;
  return `${score} 持平`;
}

function userKeys(user: string): string[] {
  const prefix = userPrefix(user);
  const keys: string[] = [];
  for (let i = 0; i < localStorage.length; i += 1) {
    const key = localStorage.key(i);
    if (key?.startsWith(prefix)) keys.push(key);
  }
  return keys;
}

/**
 * Drops the histories of questions that are gone: called with the full question list the service just
 * answered, so a question deleted anywhere (with its job, or elsewhere) takes its history along.
 */
export function keepHistoriesOf(questionIds: readonly RecordId[]): void {
  const user = SessionStore.userKey();
  if (user === null) return;
  const kept = new Set(questionIds.map((id) => questionKey(user, id)));
  userKeys(user)
    .filter((key) => !kept.has(key))
    .forEach((key) => localStorage.removeItem(key));
}

/** Removes every practice history of the signed-in user (the account is being deleted). */
export function forgetPracticeHistories(): void {
  const user = SessionStore.userKey();
  if (user !== null) userKeys(user).forEach((key) => localStorage.removeItem(key));
}
