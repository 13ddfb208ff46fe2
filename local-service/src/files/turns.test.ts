import { describe, expect, it } from 'vitest';
import { Turns } from './turns.ts';

/** Work that runs until it is let go, recording when it started. */
function gate(log: string[], name: string) {
  let release: () => void = () => undefined;
  let fail: (error: Error) => void = () => undefined;
  const work = () => {
    log.push(name);
    return new Promise<string>((resolve, reject) => {
      release = () => resolve(name);
      fail = reject;
    });
  };
  return { work, release: () => release(), fail: (error: Error) => fail(error) };
}

const settle = () => new Promise((resolve) => setImmediate(resolve));

describe('turns', () => {
  it('runs at most the limit at once and one of each owner, the waiting owners taking turns', async () => {
    const turns = new Turns(2);
    const log: string[] = [];
    const a = [1, 2, 3].map((n) => gate(log, `a${n}`));
    const b = gate(log, 'b1');
    const c = gate(log, 'c1');
    const done = [...a.map((one) => turns.run('a', one.work)), turns.run('b', b.work), turns.run('c', c.work)];
    await settle();
    expect(log).toEqual(['a1', 'b1']);
    a[0].release();
    await settle();
    // c has waited longer than a's second piece.
    expect(log).toEqual(['a1', 'b1', 'c1']);
    b.release();
    await settle();
    expect(log).toEqual(['a1', 'b1', 'c1', 'a2']);
    c.release();
    await settle();
    expect(log).toHaveLength(4);
    a[1].release();
    await settle();
    expect(log).toEqual(['a1', 'b1', 'c1', 'a2', 'a3']);
    a[2].release();
    await expect(Promise.all(done)).resolves.toEqual(['a1', 'a2', 'a3', 'b1', 'c1']);
  });

  it('ends a turn that failed and passes the failure on', async () => {
    const turns = new Turns(1);
    const log: string[] = [];
    const first = gate(log, 'a1');
    const second = gate(log, 'a2');
    const failed = turns.run('a', first.work);
    const next = turns.run('a', second.work);
    await settle();
    first.fail(new Error('读取失败'));
    await expect(failed).rejects.toThrow('读取失败');
    await settle();
    expect(log).toEqual(['a1', 'a2']);
    second.release();
    await expect(next).resolves.toBe('a2');
  });
});
