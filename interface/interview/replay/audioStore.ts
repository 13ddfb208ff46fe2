// The audio of spoken answers, kept on this machine in IndexedDB: per service and signed-in user, per
// interview and take, as 16 kHz 16-bit samples. Only the newest interviews' audio stays.
import { serviceBaseUrl, SessionStore } from '../../service';
import type { RecordId } from '../../../contract/records/common';

export interface AudioCaps {
  interviews: number;
  bytes: number;
}

export const AUDIO_CAPS: AudioCaps = { interviews: 20, bytes: 200 * 1024 * 1024 };
export const AUDIO_RATE = 16000;

const DATABASE = 'qurel.replay';
/** The samples of each take. */
const AUDIO = 'audio';
/** What the caps need of each take, small enough to read them all on every store. */
const TAKES = 'takes';

interface StoredAudio {
  owner: string;
  interview: string;
  take: string;
  samples: ArrayBuffer;
}

interface StoredTake {
  owner: string;
  interview: string;
  take: string;
  /** When it was stored; the newest take of an interview dates the interview. */
  storedAt: number;
  bytes: number;
}

type TakeKey = [string, string, string];

// The service is part of the owner: in the desktop window every service the app is pointed at
// shares one storage. A JSON pair cannot spell another pair.
function owner(): string | null {
  const user = SessionStore.userKey();
  return user === null ? null : JSON.stringify([serviceBaseUrl(), user]);
}

let opened: Promise<IDBDatabase> | null = null;

function database(): Promise<IDBDatabase> {
  opened ??= new Promise<IDBDatabase>((resolve, reject) => {
    const request = indexedDB.open(DATABASE, 1);
    request.onupgradeneeded = () => {
      for (const name of [AUDIO, TAKES]) request.result.createObjectStore(name, { keyPath: ['owner', 'interview', 'take'] });
    };
    request.onsuccess = () => {
      const db = request.result;
      // Another page of the app upgrading the database closes this connection; the next call opens anew.
      db.onversionchange = () => {
        db.close();
        opened = null;
      };
      resolve(db);
    };
    request.onerror = () => reject(request.error);
  }).catch((error: unknown) => {
    opened = null;
    throw error;
  });
  return opened;
}

const result = <T>(request: IDBRequest<T>) =>
  new Promise<T>((resolve, reject) => {
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });

const finished = (transaction: IDBTransaction) =>
  new Promise<void>((resolve, reject) => {
    transaction.oncomplete = () => resolve();
    transaction.onerror = () => reject(transaction.error);
    transaction.onabort = () => reject(transaction.error);
  });

// Arrays sort after every string, so [a] … [a, []] spans every key that starts with a.
const ownerRange = (who: string) => IDBKeyRange.bound([who], [who, []]);
const interviewRange = (who: string, interview: string) => IDBKeyRange.bound([who, interview], [who, interview, []]);

/** 16 kHz samples as 16-bit integers, clamped and truncated toward zero like the WAV file's. */
export function pcm16(samples: Float32Array): Int16Array {
  const out = new Int16Array(samples.length);
  for (let index = 0; index < samples.length; index += 1) {
    const sample = samples[index];
    out[index] = (sample > 1 ? 1 : sample < -1 ? -1 : sample) * 32767;
  }
  return out;
}

interface KeptEntry {
  key: TakeKey;
  interview: string;
  storedAt: number;
  bytes: number;
}

/**
 * Which takes go so that at most `caps.interviews` interviews and `caps.bytes` bytes stay: whole
 * interviews, the oldest first. The newest interview always stays; alone above the byte cap, it
 * loses its oldest takes but never its newest.
 */
export function beyondCaps(entries: readonly KeptEntry[], caps: AudioCaps): TakeKey[] {
  const interviews = new Map<string, { newest: number; bytes: number; takes: KeptEntry[] }>();
  for (const entry of entries) {
    const kept = interviews.get(entry.interview) ?? { newest: 0, bytes: 0, takes: [] };
    kept.newest = Math.max(kept.newest, entry.storedAt);
    kept.bytes += entry.bytes;
    kept.takes.push(entry);
    interviews.set(entry.interview, kept);
  }
  const order = [...interviews.values()].sort((a, b) => b.newest - a.newest);
  const gone: TakeKey[] = [];
  let bytes = 0;
  order.forEach((interview, index) => {
    if (index === 0) {
      const takes = [...interview.takes].sort((a, b) => b.storedAt - a.storedAt);
      takes.forEach((take, position) => {
        bytes += take.bytes;
        if (position > 0 && bytes > caps.bytes) gone.push(take.key);
      });
      return;
    }
    bytes += interview.bytes;
    if (index >= caps.interviews || bytes > caps.bytes) gone.push(...interview.takes.map((take) => take.key));
  });
  return gone;
}

let lastStamp = 0;
// Two takes stored in the same millisecond still have an order.
const stamp = () => (lastStamp = Math.max(Date.now(), lastStamp + 1));

/**
 * Keeps a take's audio; older interviews beyond the caps lose theirs, and takes of this interview
 * that are not among `keepTakes` (whose figures are no longer kept) go too.
 */
export async function storeAudio(
  interviewId: RecordId,
  takeId: string,
  samples: Int16Array,
  keepTakes: ReadonlySet<string>,
  caps: AudioCaps = AUDIO_CAPS,
): Promise<void> {
  const who = owner();
  if (who === null) return;
  const interview = String(interviewId);
  const db = await database();
  const transaction = db.transaction([AUDIO, TAKES], 'readwrite');
  const complete = finished(transaction);
  const audio = transaction.objectStore(AUDIO);
  const takes = transaction.objectStore(TAKES);
  const bytes = samples.byteLength;
  audio.put({ owner: who, interview, take: takeId, samples: samples.slice().buffer } satisfies StoredAudio);
  takes.put({ owner: who, interview, take: takeId, storedAt: stamp(), bytes } satisfies StoredTake);
  const listed = takes.getAll(ownerRange(who));
  listed.onsuccess = () => {
    const entries: KeptEntry[] = [];
    for (const value of listed.result as StoredTake[]) {
      const key: TakeKey = [value.owner, value.interview, value.take];
      if (value.interview === interview && value.take !== takeId && !keepTakes.has(value.take)) remove(key);
      else entries.push({ key, interview: value.interview, storedAt: value.storedAt, bytes: value.bytes });
    }
    beyondCaps(entries, caps).forEach(remove);
  };
  function remove(key: TakeKey) {
    audio.delete(key);
    takes.delete(key);
  }
  await complete;
}

/** The take's samples, or null when this machine does not have them. */
export async function readAudio(interviewId: RecordId, takeId: string): Promise<Int16Array | null> {
  const who = owner();
  if (who === null) return null;
  const db = await database();
  const value = (await result(db.transaction(AUDIO).objectStore(AUDIO).get([who, String(interviewId), takeId]))) as StoredAudio | undefined;
  return value ? new Int16Array(value.samples) : null;
}

/** Ids of the interview's takes whose audio this machine keeps. */
export async function audioTakes(interviewId: RecordId): Promise<Set<string>> {
  const who = owner();
  if (who === null) return new Set();
  const db = await database();
  const keys = await result(db.transaction(TAKES).objectStore(TAKES).getAllKeys(interviewRange(who, String(interviewId))));
  return new Set(keys.map((key) => String((key as TakeKey)[2])));
}

async function removeRange(range: (who: string) => IDBKeyRange): Promise<void> {
  const who = owner();
  if (who === null) return;
  const db = await database();
  const transaction = db.transaction([AUDIO, TAKES], 'readwrite');
  const complete = finished(transaction);
  transaction.objectStore(AUDIO).delete(range(who));
  transaction.objectStore(TAKES).delete(range(who));
  await complete;
}

/** The interview was deleted: its audio goes with it. */
export const forgetInterviewAudio = (interviewId: RecordId): Promise<void> => removeRange((who) => interviewRange(who, String(interviewId)));

/** The account was deleted: all of the signed-in user's audio at this service goes. */
export const forgetUserAudio = (): Promise<void> => removeRange(ownerRange);
