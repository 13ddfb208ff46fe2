import { describe, expect, it } from 'vitest';
import { createProfileWrites } from './profileWrites';

function deferred() {
  let resolve!: () => void;
  let reject!: (error: unknown) => void;
  const promise = new Promise<void>((ok, fail) => { resolve = ok; reject = fail; });
  return { promise, resolve, reject };
}

const settle = () => new Promise((tick) => setTimeout(tick, 0));

describe('profile writes', () => {
  it('stores a replacement only after the saves already sent, and drops the old editor’s later saves', async () => {
    const writes = createProfileWrites();
    const log: string[] = [];
    const opened = writes.version();
    const slowSave = deferred();
    const saving = writes.save(opened, () => { log.push('save'); return slowSave.promise; });
    const replacing = writes.replace(async () => { log.push('replace'); });
    await settle();
    expect(log).toEqual(['save']);
    slowSave.resolve();
    await expect(saving).resolves.toBe(true);
    await replacing;
    expect(log).toEqual(['save', 'replace']);

    // The editor being rebuilt flushes its last change: nothing is sent.
    await expect(writes.save(opened, async () => { log.push('late save'); })).resolves.toBe(false);
    await expect(writes.save(writes.version(), async () => { log.push('new editor'); })).resolves.toBe(true);
    expect(log).toEqual(['save', 'replace', 'new editor']);
  });

  it('holds a save asked for during a replacement; a failed replacement lets it through', async () => {
    const writes = createProfileWrites();
    const log: string[] = [];
    const opened = writes.version();
    const store = deferred();
    const replacing = writes.replace(() => { log.push('replace'); return store.promise; });
    await settle();
    const saving = writes.save(opened, async () => { log.push('save'); });
    await settle();
    expect(log).toEqual(['replace']);
    store.reject(new Error('简历不存在'));
    await expect(replacing).rejects.toThrow('简历不存在');
    await expect(saving).resolves.toBe(true);
    expect(log).toEqual(['replace', 'save']);
  });

  it('a failing save does not stop a replacement', async () => {
    const writes = createProfileWrites();
    const saving = writes.save(writes.version(), () => Promise.reject(new Error('网络错误')));
    const replacing = writes.replace(async () => undefined);
    await expect(saving).rejects.toThrow('网络错误');
    await expect(replacing).resolves.toBeUndefined();
    expect(writes.version()).toBe(1);
  });
});
