// For tests that bound the time the page's text patterns take: a pattern that reads a text again from each
// of its characters needs seconds for texts of these lengths, one that reads it once a few milliseconds.
export const HOSTILE_LENGTHS = [100_000, 200_000] as const;

export interface TextTimes {
  /** The slowest run, in milliseconds until it returned. */
  slowestMs: number;
  /** Processor milliseconds of the quickest run at each length: unlike the time until it returns, it hardly moves with the machine's other work. */
  cpuMs: number[];
}

/** Runs the work three times on a text of each of the lengths. */
export function timeOnHostileText(make: (length: number) => string, work: (text: string) => unknown): TextTimes {
  let slowestMs = 0;
  const cpuMs = HOSTILE_LENGTHS.map((length) => {
    const text = make(length);
    let least = Infinity;
    for (let run = 0; run < 3; run += 1) {
      const cpu = process.cpuUsage();
      const start = performance.now();
      work(text);
      slowestMs = Math.max(slowestMs, performance.now() - start);
      const { user, system } = process.cpuUsage(cpu);
      least = Math.min(least, (user + system) / 1000);
    }
    return least;
  });
  return { slowestMs, cpuMs };
}

/** Whether twice the text took at most 2.5 times as long, with room for figures too small to read. */
export const linear = ([small, large]: number[]): boolean => large <= 2.5 * small + 20;
