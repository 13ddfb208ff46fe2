// Work that costs much memory while it runs, shared out fairly: at most `limit` pieces at once, at most
// one of each owner, and owners that wait take turns, so one user's many requests never make everyone
// else's wait behind them.
export class Turns {
  private readonly waiting = new Map<string, Array<() => void>>();
  private readonly active = new Set<string>();

  constructor(private readonly limit: number) {}

  /** Runs the work once it is the owner's turn; the turn ends with the work, however it ends. */
  async run<T>(owner: string, work: () => Promise<T>): Promise<T> {
    await new Promise<void>((start) => {
      const queue = this.waiting.get(owner);
      if (queue) queue.push(start);
      else this.waiting.set(owner, [start]);
      this.next();
    });
    try {
      return await work();
    } finally {
      this.active.delete(owner);
      this.behindOthers(owner);
      this.next();
    }
  }

  // The map's order is the order of turns: an owner that was served waits behind those that were not.
  private behindOthers(owner: string): void {
    const queue = this.waiting.get(owner);
    if (!queue) return;
    this.waiting.delete(owner);
    this.waiting.set(owner, queue);
  }

  private next(): void {
    for (const [owner, queue] of [...this.waiting]) {
      if (this.active.size >= this.limit) return;
      if (this.active.has(owner)) continue;
      const start = queue.shift()!;
      if (queue.length === 0) this.waiting.delete(owner);
      this.active.add(owner);
      start();
    }
  }
}
