// Waiting with a deadline, for tests and benchmarks: a probe that never gives a value fails with what it
// waited for instead of holding the run.

export const sleep = (ms: number) => new Promise((done) => setTimeout(done, ms));

/** The promise's value, or undefined once `ms` have passed without one. */
export function within<T>(promise: Promise<T>, ms: number): Promise<T | undefined> {
  let timer: NodeJS.Timeout | undefined;
  const expired = new Promise<undefined>((done) => {
    timer = setTimeout(done, Math.max(ms, 0), undefined);
  });
  return Promise.race([promise, expired]).finally(() => clearTimeout(timer));
}

/** Probes until the probe gives a value; a probe still running when the time is up is not waited for. */
export async function until<T>(probe: () => Promise<T | undefined>, what: string, ms = 15_000): Promise<T> {
  const end = Date.now() + ms;
  let last: unknown;
  for (;;) {
    const value = await within(
      probe().catch((error: unknown) => {
        last = error;
        return undefined;
      }),
      end - Date.now(),
    );
    if (value !== undefined) return value;
    if (Date.now() >= end) {
      const reason = last instanceof Error ? ` (last: ${last.message.slice(0, 200)})` : '';
      throw new Error(`timed out waiting for ${what}${reason}`);
    }
    await sleep(100);
  }
}
