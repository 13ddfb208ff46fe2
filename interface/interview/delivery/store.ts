import { moveStoredEntries, serviceBaseUrl, SessionStore, storedKeysStartingWith } from '../../service';
import type { RecordId } from '../../../contract/records/common';
import { answerKey, type TakeDelivery } from './measure';

// Delivery figures stay on this machine: per signed-in user, per interview, the newest interviews only.
export const KEPT_INTERVIEWS = 200;
/** Takes kept per interview, retakes included. */
const KEPT_TAKES = 100;
const PREFIX = 'qurel.delivery.';

const listeners = new Set<() => void>();
let version = 0;

function changed(): void {
  version += 1;
  listeners.forEach((listener) => listener());
}

export function subscribeDelivery(listener: () => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

/** Changes with every stored or removed take, for views that read the store. */
export const deliveryVersion = (): number => version;

// Ids are encoded so that no service, user id and interview id can spell another's key. The service is
// part of it: in the desktop window every service the app is pointed at shares one storage, and each
// numbers its users and interviews on its own.
const indexKey = (user: string) => `${PREFIX}${encodeURIComponent(serviceBaseUrl())}:${encodeURIComponent(user)}`;
const interviewKey = (user: string, id: string) => `${indexKey(user)}:${encodeURIComponent(id)}`;
/** Keys written before figures were kept per service: `qurel.delivery.{user}` and `qurel.delivery.{user}:{interview}`. */
const unservedIndexKey = (user: string) => `${PREFIX}${encodeURIComponent(user)}`;

function readList<T>(key: string, valid: (value: unknown) => value is T): T[] {
  try {
    const value: unknown = JSON.parse(localStorage.getItem(key) ?? '[]');
    return Array.isArray(value) ? value.filter(valid) : [];
  } catch {
    return [];
  }
}

const isText = (value: unknown): value is string => typeof value === 'string';

function isTake(value: unknown): value is TakeDelivery {
  if (value === null || typeof value !== 'object') return false;
  const take = value as Partial<TakeDelivery>;
  return (
    typeof take.key === 'string' &&
    typeof take.speakingMs === 'number' &&
    Array.isArray(take.pausesMs) &&
    take.pausesMs.every((pause) => typeof pause === 'number') &&
    typeof take.units === 'number' &&
    typeof take.fillers === 'number' &&
    (take.sentKey === undefined || typeof take.sentKey === 'string') &&
    take.fillerWords !== null &&
    typeof take.fillerWords === 'object' &&
    typeof take.quiet === 'boolean'
  );
}

/** The takes measured in this interview on this machine, oldest first. */
export function readTakes(interviewId: RecordId): TakeDelivery[] {
  const user = SessionStore.userKey();
  return user === null ? [] : readList(interviewKey(user, String(interviewId)), isTake);
}

/** Keeps a take's figures; the interview becomes the newest and the oldest beyond the limit go. */
export function storeTake(interviewId: RecordId, take: TakeDelivery): void {
  const user = SessionStore.userKey();
  if (user === null) return;
  const id = String(interviewId);
  const takes = [...readList(interviewKey(user, id), isTake), take].slice(-KEPT_TAKES);
  const ids = [id, ...readList(indexKey(user), isText).filter((other) => other !== id)];
  ids.slice(KEPT_INTERVIEWS).forEach((old) => localStorage.removeItem(interviewKey(user, old)));
  try {
    localStorage.setItem(interviewKey(user, id), JSON.stringify(takes));
    localStorage.setItem(indexKey(user), JSON.stringify(ids.slice(0, KEPT_INTERVIEWS)));
  } catch {
    // A full storage loses this take's figures, never the answer; a key the index missed goes with the account.
  }
  changed();
}

/**
 * The newest take of the recognised text went as another, corrected text: its figures stay as measured
 * and now belong to the answer sent.
 */
export function takeSentAs(interviewId: RecordId, recognised: string, sent: string): void {
  const user = SessionStore.userKey();
  const key = answerKey(recognised);
  const sentKey = answerKey(sent);
  if (user === null || sentKey === key) return;
  const storageKey = interviewKey(user, String(interviewId));
  const takes = readList(storageKey, isTake);
  let at = takes.length - 1;
  while (at >= 0 && !(takes[at].key === key && takes[at].sentKey === undefined)) at -= 1;
  if (at < 0) return;
  takes[at] = { ...takes[at], sentKey };
  try {
    localStorage.setItem(storageKey, JSON.stringify(takes));
  } catch {
    // A full storage keeps the take under its recognised text; the answer is sent all the same.
  }
  changed();
}

/** The interview was deleted: its figures go with it. */
export function forgetInterview(interviewId: RecordId): void {
  const user = SessionStore.userKey();
  if (user === null) return;
  const id = String(interviewId);
  localStorage.removeItem(interviewKey(user, id));
  const ids = readList(indexKey(user), isText);
  if (ids.includes(id)) localStorage.setItem(indexKey(user), JSON.stringify(ids.filter((other) => other !== id)));
  changed();
}

/**
 * Figures kept before they were per service go to the service whose interview list holds their interview
 * (unless it has its own figures of it already); the others are dropped. Called with the full list the
 * service just answered.
 */
export function adoptUnservedTakes(interviewIds: readonly RecordId[]): void {
  const user = SessionStore.userKey();
  if (user === null) return;
  const listed = new Set(interviewIds.map(String));
  const unserved = unservedIndexKey(user);
  const adopted = moveStoredEntries(`${unserved}:`, (rest) => {
    const id = decodeURIComponent(rest);
    return listed.has(id) ? interviewKey(user, id) : null;
  }).map((rest) => decodeURIComponent(rest));
  localStorage.removeItem(unserved);
  if (adopted.length === 0) return;
  const ids = readList(indexKey(user), isText);
  try {
    localStorage.setItem(indexKey(user), JSON.stringify([...ids, ...adopted.filter((id) => !ids.includes(id))].slice(0, KEPT_INTERVIEWS)));
  } catch {
    // The adopted figures stay readable; the index only decides which go first.
  }
  changed();
}

/** The account was deleted: every figure of the signed-in user here goes, also any the index lost track of. */
export function forgetUser(): void {
  const user = SessionStore.userKey();
  if (user === null) return;
  const own = indexKey(user);
  const unserved = unservedIndexKey(user);
  [own, ...storedKeysStartingWith(`${own}:`), unserved, ...storedKeysStartingWith(`${unserved}:`)].forEach((key) => localStorage.removeItem(key));
  changed();
}
