// Every write of the stored profile from the resume page goes through one place. A parse-and-fill
// replaces the whole profile: it waits for the editor's saves already sent, and once its profile is
// stored, an editor opened before it sends nothing more (that editor is about to be rebuilt from
// the stored profile, and its older content must not land over it).

export interface ProfileWrites {
  /** The version an editor opens at. */
  version(): number;
  /**
   * Sends one save of an editor opened at `openedAt`, after any replacement under way; answers
   * false, without sending, when a replacement has been stored since the editor opened.
   */
  save(openedAt: number, send: () => Promise<unknown>): Promise<boolean>;
  /** Stores a whole profile once the saves already sent have ended; later saves of older editors are dropped. */
  replace(send: () => Promise<unknown>): Promise<void>;
}

export function createProfileWrites(): ProfileWrites {
  let version = 0;
  let replacing: Promise<void> | null = null;
  const sending = new Set<Promise<unknown>>();

  return {
    version: () => version,
    async save(openedAt, send) {
      while (replacing) await replacing.catch(() => undefined);
      if (openedAt !== version) return false;
      const request = send();
      sending.add(request);
      try {
        await request;
      } finally {
        sending.delete(request);
      }
      return true;
    },
    async replace(send) {
      while (replacing) await replacing.catch(() => undefined);
      const run = (async () => {
        await Promise.allSettled([...sending]);
        await send();
        version += 1;
      })();
      replacing = run;
      try {
        await run;
      } finally {
        replacing = null;
      }
    },
  };
}
