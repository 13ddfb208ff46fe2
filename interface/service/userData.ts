// Data the page keeps on this machine per user belongs to the feature that writes it. Each feature
// registers here what of it goes as the user leaves, and what goes once the service has listed the
// user's records (the data of records that are gone), so no other view has to know its keys.
import type { RecordId } from '../../contract/records/common';

export type Leaving = 'signed-out' | 'account-deleted';
export type ListName = 'jobs' | 'resumes' | 'questions' | 'interviews' | 'analyses' | 'notices';

type Clearer = (leaving: Leaving) => void;
type Keeper = (ids: RecordId[]) => void;

const clearers = new Set<Clearer>();
const keepers = new Set<{ list: ListName; keep: Keeper }>();

/** Registered until the returned function is called. */
export function onUserDataCleared(clear: Clearer): () => void {
  clearers.add(clear);
  return () => {
    clearers.delete(clear);
  };
}

/** Called while the user is still signed in, so each clean-up can find the user's own keys. */
export function clearUserData(leaving: Leaving): void {
  clearers.forEach((clear) => clear(leaving));
}

/** Registered until the returned function is called. */
export function onRecordsListed(list: ListName, keep: Keeper): () => void {
  const keeper = { list, keep };
  keepers.add(keeper);
  return () => {
    keepers.delete(keeper);
  };
}

/** Only a whole list the service answered may decide what is gone. */
export function recordsListed(list: ListName, ids: RecordId[]): void {
  keepers.forEach((keeper) => keeper.list === list && keeper.keep(ids));
}

/** The keys of this machine's storage that start with the prefix, for clean-ups that go by a user's prefix. */
export function storedKeysStartingWith(prefix: string): string[] {
  const keys: string[] = [];
  for (let index = 0; index < localStorage.length; index += 1) {
    const key = localStorage.key(index);
    if (key?.startsWith(prefix)) keys.push(key);
  }
  return keys;
}

/**
 * Moves the entries kept under an older prefix to the keys `target` names for them, by the rest of each
 * key after the prefix; an entry without a target, or whose target is written already, is dropped. A
 * storage too full to take one leaves it where it was. Answers the rests of the entries moved.
 */
export function moveStoredEntries(prefix: string, target: (rest: string) => string | null): string[] {
  const moved: string[] = [];
  for (const key of storedKeysStartingWith(prefix)) {
    const rest = key.slice(prefix.length);
    const to = target(rest);
    try {
      if (to !== null && localStorage.getItem(to) === null) {
        localStorage.setItem(to, localStorage.getItem(key) ?? '[]');
        moved.push(rest);
      }
    } catch {
      continue;
    }
    localStorage.removeItem(key);
  }
  return moved;
}
