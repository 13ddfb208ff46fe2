import { describe, expect, it } from 'vitest';
import { createSerialSaver } from './serialSaver';

function deferred() {
  let resolve!: () => void;
  let reject!: (error: unknown) => void;
  const promise = new Promise<void>((ok, fail) => { resolve = ok; reject = fail; });
  return { promise, resolve, reject };
}

describe('createSerialSaver', () => {
  it('sends one at a time and only the newest waiting content', async () => {
    const sent: string[] = [];
    const pending: Array<ReturnType<typeof deferred>> = [];
    const saver = createSerialSaver<string>((value) => {
      sent.push(value);
      const next = deferred();
      pending.push(next);
      return next.promise;
    });
    const first = saver.save('a');
    await Promise.resolve();
    const second = saver.save('b');
    const third = saver.save('c');
    await Promise.resolve();
    expect(sent).toEqual(['a']);
    pending[0].resolve();
    await first;
    await new Promise((tick) => setTimeout(tick, 0));
    expect(sent).toEqual(['a', 'c']);
    pending[1].resolve();
    await expect(Promise.all([second, third])).resolves.toBeDefined();
    expect(sent).toEqual(['a', 'c']);
  });

  it('reports a failure to every request it carried and goes on with the next', async () => {
    const results: Array<() => Promise<void>> = [
      () => Promise.reject(new Error('保存失败了')),
      () => Promise.resolve(),
    ];
    const sent: number[] = [];
    const saver = createSerialSaver<number>((value) => {
      sent.push(value);
      return results.shift()!();
    });
    await expect(saver.save(1)).rejects.toThrow('保存失败了');
    await expect(saver.save(2)).resolves.toBeUndefined();
    expect(sent).toEqual([1, 2]);
  });
});
