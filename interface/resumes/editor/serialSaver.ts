// Saves one at a time: while a save is under way, later requests wait and only the newest content
// is sent next, so an older save can never land after a newer one.

export interface SerialSaver<T> {
  save(value: T): Promise<void>;
}

interface Waiting<T> {
  value: T;
  settlers: Array<{ resolve: () => void; reject: (error: unknown) => void }>;
}

export function createSerialSaver<T>(send: (value: T) => Promise<void>): SerialSaver<T> {
  let running = false;
  let waiting: Waiting<T> | null = null;

  const pump = () => {
    if (running || !waiting) return;
    const job = waiting;
    waiting = null;
    running = true;
    Promise.resolve()
      .then(() => send(job.value))
      .then(
        () => job.settlers.forEach((settler) => settler.resolve()),
        (error: unknown) => job.settlers.forEach((settler) => settler.reject(error)),
      )
      .finally(() => {
        running = false;
        pump();
      });
  };

  return {
    save(value) {
      return new Promise<void>((resolve, reject) => {
        if (waiting) {
          waiting.value = value;
          waiting.settlers.push({ resolve, reject });
        } else {
          waiting = { value, settlers: [{ resolve, reject }] };
        }
        pump();
      });
    },
  };
}
