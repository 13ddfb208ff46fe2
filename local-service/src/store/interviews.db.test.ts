import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { silentLog } from '../log.ts';
import { testDatabaseUrl } from '../../../testing/service.ts';
import { openDatabase } from './database.ts';
import { interviewsStore } from './interviews.ts';
import type { Database } from './sql.ts';
import { usersStore } from './users.ts';

describe('interview store', () => {
  let dir: string;
  let db: Database;

  beforeEach(async () => {
    dir = fs.mkdtempSync(path.join(os.tmpdir(), 'qurel-interviews-'));
    db = await openDatabase({ databaseUrl: await testDatabaseUrl(dir), dataDir: dir }, silentLog);
  });
  afterEach(async () => {
    await db.close();
    fs.rmSync(dir, { recursive: true, force: true });
  });

  it('never writes a turn over a completed interview', async () => {
    const userId = Number((await usersStore(db).findOrCreate('13500000001')).user.id);
    const interviews = interviewsStore(db);
    const { id } = await interviews.create(userId, { job: 0, job_title: '前端工程师', job_company: '', interview_type: 'text' });
    const opening = [{ role: 'assistant' as const, content: '请做自我介绍' }];
    expect(await interviews.saveTurn(userId, Number(id), 0, opening, { step: 1 })).toBe(true);
    const review = { summary: '完成', dimensions: [], highlights: [], improvements: [] };
    expect(await interviews.complete(userId, Number(id), { transcript: opening, duration_seconds: 60, score: 70, review, engine: 'rules' })).toBe(true);
    const completed = await interviews.get(userId, Number(id));
    expect(await interviews.complete(userId, Number(id), { transcript: [], duration_seconds: 1, score: 1, review, engine: 'model' })).toBe(false);

    const late = [...opening, { role: 'user' as const, content: '迟到的回答' }, { role: 'assistant' as const, content: '下一题' }];
    expect(await interviews.saveTurn(userId, Number(id), 1, late, { step: 2 })).toBe(false);
    expect(await interviews.get(userId, Number(id))).toEqual(completed);
    expect((await interviews.state(userId, Number(id)))!.script).toEqual({ step: 1 });
  });

  it('saves a turn only onto the transcript it was made from', async () => {
    const userId = Number((await usersStore(db).findOrCreate('13500000002')).user.id);
    const interviews = interviewsStore(db);
    const { id } = await interviews.create(userId, { job: 0, job_title: '前端工程师', job_company: '', interview_type: 'text' });
    const opening = [{ role: 'assistant' as const, content: '请做自我介绍' }];
    expect(await interviews.saveTurn(userId, Number(id), 0, opening, { step: 1 })).toBe(true);
    const read = (await interviews.state(userId, Number(id)))!;
    expect(read.turns).toBe(1);

    // Two replies made from the same transcript: the first is saved, the second would erase it.
    const first = [...opening, { role: 'user' as const, content: '第一个回答' }, { role: 'assistant' as const, content: '追问一' }];
    const second = [...opening, { role: 'user' as const, content: '第二个回答' }, { role: 'assistant' as const, content: '追问二' }];
    expect(await interviews.saveTurn(userId, Number(id), read.turns, first, { step: 2 })).toBe(true);
    expect(await interviews.saveTurn(userId, Number(id), read.turns, second, { step: 3 })).toBe(false);
    const stored = (await interviews.state(userId, Number(id)))!;
    expect(stored).toMatchObject({ turns: 2, script: { step: 2 }, record: { transcript: first } });
  });
});
