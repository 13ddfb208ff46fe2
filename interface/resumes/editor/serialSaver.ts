// Saves one at a time: while a save is under way, later requests wait and only the newest content
// is sent next, so an older save can never land after a newer one. Every request carried by one
// send gets that send's answer.

export interface SerialSaver<T, R> {
  save(value: T): Promise<R>;
}

interface Waiting<T, R> {
  value: T;
  settlers: Array<{ resolve: (result: R) => void; reject: (error: unknown) => void }>;
}

export function createSerialSaver<T, R = void>(send: (value: T) => Promise<R>): SerialSaver<T, R> {
  let running = false;
  let waiting: Waiting<T, R> | null = null;

  const pump = () => {
    if (running || !waiting) return;
    const job = waiting;
    waiting = null;
    running = true;
    Promise.resolve()
      .then(() => send(job.value))
      .then(
        (result) => job.settlers.forEach((settler) => settler.resolve(result)),
        (error: unknown) => job.settlers.forEach((settler) => settler.reject(error)),
      )
      .finally(() => {
        running = false;
        pump();
      });
  };

  return {
    save(value) {
      return new Promise<R>((resolve, reject) => {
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
