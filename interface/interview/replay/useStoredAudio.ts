import { useEffect, useState, useSyncExternalStore } from 'react';
import type { RecordId } from '../../../contract/records/common';
import { audioTakes } from './audioStore';

const listeners = new Set<() => void>();
let version = 0;

/** A take's audio was stored: views that list what is kept read again. */
export function notifyAudioStored(): void {
  version += 1;
  listeners.forEach((listener) => listener());
}

const subscribe = (listener: () => void) => {
  listeners.add(listener);
  return () => {
    listeners.delete(listener);
  };
};

/** Ids of the interview's takes whose audio is on this machine; null until known. */
export function useStoredAudio(interviewId: RecordId): Set<string> | null {
  const stored = useSyncExternalStore(subscribe, () => version);
  const [takes, setTakes] = useState<{ interviewId: RecordId; ids: Set<string> } | null>(null);
  useEffect(() => {
    let current = true;
    audioTakes(interviewId).then(
      (ids) => current && setTakes({ interviewId, ids }),
      // A storage that cannot be opened (private windows of some engines) keeps nothing.
      () => current && setTakes({ interviewId, ids: new Set() }),
    );
    return () => {
      current = false;
    };
  }, [interviewId, stored]);
  return takes?.interviewId === interviewId ? takes.ids : null;
}
