// Every analysed answer of a question, kept on this machine per service, signed-in user and question (the
// newest KEPT_ATTEMPTS), so that tries can be compared. The single latest analysis keeps its own cache key.
import { moveStoredEntries, serviceBaseUrl, SessionStore, storedKeysStartingWith } from '../../service';
import type { AnswerAnalysis, RecordId } from '../../../contract/records';
import { formatDateTime } from '../../shell/widgets/text';

export const KEPT_ATTEMPTS = 20;
const PREFIX = 'qurel.practice.';

export interface PracticeAttempt {
  /** ISO time of the analysis. */
  at: string;
  answer: string;
  /** None when the analysis came without a score: a missing score is not a score of 0. */
  score: number | null;
  analysis: AnswerAnalysis;
}

/** An attempt with its change from the scored attempt before it; none for the first or an unscored one. */
export interface HistoryEntry extends PracticeAttempt {
  change: number | null;
}

// Ids are encoded so that no service, user id and question id can spell another's key. The service is
// part of it: in the desktop window every service the app is pointed at shares one storage, and each
// numbers its users and questions on its own.
const userPrefix = (user: string) => `${PREFIX}${encodeURIComponent(serviceBaseUrl())}:${encodeURIComponent(user)}:`;
const questionKey = (user: string, id: RecordId) => `${userPrefix(user)}${encodeURIComponent(String(id))}`;
/** Keys written before histories were kept per service: `qurel.practice.{user}:{question}`. */
const unservedPrefix = (user: string) => `${PREFIX}${encodeURIComponent(user)}:`;

/** A score the service gave, or none: absent, empty or not a number. */
function scoreOf(value: unknown): number | null {
  const score = typeof value === 'string' && value.trim() !== '' ? Number(value) : value;
  return typeof score === 'number' && Number.isFinite(score) ? score : null;
}

function isAttempt(value: unknown): value is PracticeAttempt {
  if (value === null || typeof value !== 'object') return false;
  const attempt = value as Partial<PracticeAttempt>;
  return (
    typeof attempt.at === 'string' &&
    typeof attempt.answer === 'string' &&
    (typeof attempt.score === 'number' || attempt.score === null) &&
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

export interface RecordedAttempt {
  /** The question's attempts as now kept, newest first. */
  attempts: PracticeAttempt[];
  /** False when the storage was full: the attempts are the ones kept before. */
  saved: boolean;
}

/** Keeps one analysed answer as the newest attempt; the oldest beyond the limit go. Never throws. */
export function recordAttempt(id: RecordId, answer: string, analysis: AnswerAnalysis, now: Date = new Date()): RecordedAttempt {
  const user = SessionStore.userKey();
  if (user === null) return { attempts: [], saved: false };
  const attempt: PracticeAttempt = { at: now.toISOString(), answer, score: scoreOf(analysis.score), analysis };
  const attempts = [attempt, ...read(questionKey(user, id))].slice(0, KEPT_ATTEMPTS);
  try {
    localStorage.setItem(questionKey(user, id), JSON.stringify(attempts));
  } catch {
    // A full storage keeps the older history; the analysis itself is still shown.
    return { attempts: read(questionKey(user, id)), saved: false };
  }
  return { attempts, saved: true };
}

/** Newest first, each with its score's change from the nearest scored attempt made before it. */
export function historyEntries(attempts: readonly PracticeAttempt[]): HistoryEntry[] {
  return attempts.map((attempt, index) => {
    const before = attempts.slice(index + 1).find((earlier) => earlier.score !== null);
    return { ...attempt, change: attempt.score !== null && before?.score != null ? attempt.score - before.score : null };
  });
}

/** When an attempt was made: month, day and time this year, with the year before it otherwise. */
export function attemptTime(at: string, now: Date = new Date()): string {
  const stamp = new Date(at);
  if (Number.isNaN(stamp.getTime()) || stamp.getFullYear() === now.getFullYear()) return formatDateTime(at);
  return `${stamp.getFullYear()}/${formatDateTime(at)}`;
}

/** "78 分 ↑11", "60 分 ↓4", "70 分 持平", only the score for the first attempt, "未评分" without a score. */
export function scoreText(entry: HistoryEntry): string {
  if (entry.score === null) return '未评分';
  const score = `${entry.score} 分`;
  if (entry.change === null) return score;
  if (entry.change > 0) return `${score} ↑${entry.change}`;
  if (entry.change < 0) return `${score} ↓${-entry.change}`;
  return `${score} 持平`;
}

/**
 * Histories kept before they were per service go to the service whose question list holds their
 * question (unless it has its own history of it already); the others are dropped.
 */
function adoptUnserved(user: string, kept: ReadonlySet<string>): void {
  moveStoredEntries(unservedPrefix(user), (rest) => {
    const target = `${userPrefix(user)}${rest}`;
    return kept.has(target) ? target : null;
  });
}

/**
 * Drops the histories of questions that are gone: called with the full question list the service just
 * answered, so a question deleted anywhere (with its job, or elsewhere) takes its history along.
 */
export function keepHistoriesOf(questionIds: readonly RecordId[]): void {
  const user = SessionStore.userKey();
  if (user === null) return;
  const kept = new Set(questionIds.map((id) => questionKey(user, id)));
  adoptUnserved(user, kept);
  storedKeysStartingWith(userPrefix(user))
    .filter((key) => !kept.has(key))
    .forEach((key) => localStorage.removeItem(key));
}

/** Removes every practice history of the signed-in user at this service (the account is being deleted). */
export function forgetPracticeHistories(): void {
  const user = SessionStore.userKey();
  if (user === null) return;
  [...storedKeysStartingWith(userPrefix(user)), ...storedKeysStartingWith(unservedPrefix(user))].forEach((key) => localStorage.removeItem(key));
}
