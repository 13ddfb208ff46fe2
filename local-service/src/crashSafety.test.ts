import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { afterEach, describe, expect, it } from 'vitest';
import { DATABASE_FILE } from './store/database.ts';
import { spawnService, started, type ChildService } from '../../testing/childService.ts';
import { missingWrites, signIn, writeUntilGone, type Acknowledged } from '../../testing/writeStream.ts';

describe('the service killed and started again', () => {
  const running: ChildService[] = [];
  const dirs: string[] = [];
  const dataDir = () => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'qurel-crash-'));
    dirs.push(dir);
    return dir;
  };
  const start = async (dir: string) => {
    const service = await spawnService(dir);
    if (!started(service)) throw new Error(`service did not start: ${service.output}`);
    running.push(service);
    return service;
  };
  afterEach(async () => {
    await Promise.all(running.splice(0).map((service) => service.kill()));
    for (const dir of dirs.splice(0)) fs.rmSync(dir, { recursive: true, force: true });
  });

  it('keeps every write it answered as stored after SIGKILL in the middle of writes', { timeout: 60000 }, async () => {
    const dir = dataDir();
    const first = await start(dir);
    const tokens = await Promise.all(Array.from({ length: 6 }, (_, n) => signIn(first.base, `1390000000${n}`)));
    const ledger: Acknowledged[] = [];
    const writing = writeUntilGone(first.base, tokens, ledger);
    // A failed write ends the wait at once instead of at the test's timeout.
    const stopped = writing.then(() => 'stopped', (error: unknown) => error);
    while (ledger.length < 120) {
      const early = await Promise.race([stopped, new Promise((resolve) => setTimeout(resolve, 5, null))]);
      if (early !== null) throw early instanceof Error ? early : new Error(String(early));
    }
    await first.kill();
    await writing;

    const second = await start(dir);
    expect(await missingWrites(second.base, ledger)).toEqual([]);
  });

  it.each([
    ['garbage bytes', Buffer.from('这不是数据库'.repeat(400))],
    ['a damaged header', Buffer.concat([Buffer.from('SQLite format 3\0'), Buffer.alloc(4080, 0xff)])],
  ])('refuses to start on a database file of %s, names it and leaves it untouched', { timeout: 30000 }, async (_name, bytes) => {
    const dir = dataDir();
    const file = path.join(dir, DATABASE_FILE);
    fs.writeFileSync(file, bytes);
    const outcome = await spawnService(dir);
    if (started(outcome)) {
      running.push(outcome);
      throw new Error('service started on a damaged database');
    }
    expect(outcome.code).not.toBe(0);
    expect(outcome.output).toContain(`数据库文件无法打开或已损坏：${file}`);
    expect(fs.readFileSync(file).equals(bytes)).toBe(true);
  });

  it('refuses to start when the database path cannot be opened as a file, and leaves it in place', { timeout: 30000 }, async () => {
    const dir = dataDir();
    const file = path.join(dir, DATABASE_FILE);
    fs.mkdirSync(file);
    fs.writeFileSync(path.join(file, 'keep'), 'x');
    const outcome = await spawnService(dir);
    if (started(outcome)) running.push(outcome);
    expect(started(outcome) ? '' : outcome.output).toContain(`数据库文件无法打开或已损坏：${file}`);
    expect(fs.readdirSync(file)).toEqual(['keep']);
  });
});
