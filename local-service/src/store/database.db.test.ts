import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import BetterSqlite from 'better-sqlite3';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { silentLog } from '../log.ts';
import { TEST_STORE, testDatabaseUrl } from '../../../testing/service.ts';
import { DATABASE_FILE, openDatabase } from './database.ts';
import { firstSchemaScript, migrate } from './migrations.ts';
import { numberedPlaceholders } from './postgres.ts';
import { TRANSACTION_ENDED, type Database } from './sql.ts';

const VERSIONS = [{ version: 1 }, { version: 2 }, { version: 3 }, { version: 4 }, { version: 5 }];

const open = async (dir: string) => openDatabase({ databaseUrl: await testDatabaseUrl(dir), dataDir: dir }, silentLog);

describe(`the ${TEST_STORE} database`, () => {
  let dir: string;
  let db: Database;
  const mobiles = async () => (await db.all<{ mobile: string }>('SELECT mobile FROM users ORDER BY mobile')).map((row) => row.mobile);
  const addUser = (on: Pick<Database, 'run'>, mobile: string) =>
    on.run('INSERT INTO users (mobile, created_at) VALUES (?, ?)', [mobile, new Date().toISOString()]);

  beforeEach(async () => {
    dir = fs.mkdtempSync(path.join(os.tmpdir(), 'qurel-database-'));
    db = await open(dir);
  });
  afterEach(async () => {
    await db.close();
    fs.rmSync(dir, { recursive: true, force: true });
  });

  it('keeps another request\'s write out of a transaction that is open across an await, and loses neither', async () => {
    let outside: Promise<number> | null = null;
    const failed = db.together(async (tx) => {
      await addUser(tx, '13000000001');
      outside = addUser(db, '13000000002');
      await new Promise((resolve) => setTimeout(resolve, 20));
      throw new Error('rolled back');
    });
    await expect(failed).rejects.toThrow('rolled back');
    expect(await outside).toBe(1);
    expect(await mobiles()).toEqual(['13000000002']);
  });

  it('runs a transaction opened inside another as part of it', async () => {
    const failed = db.together(async (tx) => {
      await tx.together((inner) => addUser(inner, '13000000003'));
      throw new Error('rolled back');
    });
    await expect(failed).rejects.toThrow('rolled back');
    expect(await mobiles()).toEqual([]);
  });

  it('refuses a statement sent on a transaction that has ended', async () => {
    let late: Database | null = null;
    await db.together(async (tx) => {
      late = tx as Database;
    });
    await expect(addUser(late!, '13000000004')).rejects.toThrow(TRANSACTION_ENDED);
    expect(await mobiles()).toEqual([]);
  });

  it('answers counts, sums and epoch milliseconds as numbers', async () => {
    const sentAt = Date.parse('2026-12-15T10:00:00Z');
    await db.run('INSERT INTO sms_codes (mobile, sent_at) VALUES (?, ?)', ['13000000005', sentAt]);
    const row = await db.get('SELECT COUNT(*) AS n, SUM(sent_at) AS total, MAX(sent_at) AS newest FROM sms_codes');
    expect(row).toEqual({ n: 1, total: sentAt, newest: sentAt });
  });

  it('binds values in order and leaves a question mark inside a quoted text alone', async () => {
    expect(await db.get("SELECT ? AS a, '?' AS mark, ? AS b", ['一', '二'])).toEqual({ a: '一', mark: '?', b: '二' });
  });

  it('takes each schema version once, however often it opens', async () => {
    await db.close();
    db = await open(dir);
    await migrate(db);
    expect(await db.all('SELECT version FROM schema_migrations ORDER BY version')).toEqual(VERSIONS);
  });
});

describe.skipIf(TEST_STORE !== 'sqlite')('a SQLite file made before schema versions were kept', () => {
  it('opens with its records and takes every version without touching them', async () => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'qurel-legacy-'));
    try {
      const legacy = new BetterSqlite(path.join(dir, DATABASE_FILE));
      legacy.exec(firstSchemaScript('sqlite'));
      legacy.prepare('INSERT INTO users (mobile, created_at) VALUES (?, ?)').run('13000000009', '2026-01-01T00:00:00.000Z');
      legacy.close();

      const db = await openDatabase({ databaseUrl: null, dataDir: dir }, silentLog);
      expect(await db.all('SELECT mobile, created_at FROM users')).toEqual([{ mobile: '13000000009', created_at: '2026-01-01T00:00:00.000Z' }]);
      expect(await db.all('SELECT version FROM schema_migrations ORDER BY version')).toEqual(VERSIONS);
      await db.close();
    } finally {
      fs.rmSync(dir, { recursive: true, force: true });
    }
  });
});

describe('a PostgreSQL server that cannot be reached', () => {
  it('stops the start naming the database, never its password', async () => {
    const opening = openDatabase({ databaseUrl: 'postgres://app:s3cret-pass@127.0.0.1:1/qurel', dataDir: os.tmpdir() }, silentLog);
    await expect(opening).rejects.toThrow('无法打开 PostgreSQL 数据库 postgres://app:***@127.0.0.1:1/qurel（');
    await expect(opening).rejects.not.toThrow('s3cret-pass');
  });
});

describe('placeholders for PostgreSQL', () => {
  it.each([
    ['SELECT * FROM jobs WHERE id = ? AND user_id = ?', 'SELECT * FROM jobs WHERE id = $1 AND user_id = $2'],
    ["UPDATE t SET a = '?', b = ? WHERE c = 'it''s ?' AND d = ?", "UPDATE t SET a = '?', b = $1 WHERE c = 'it''s ?' AND d = $2"],
    ['SELECT 1', 'SELECT 1'],
  ])('turns %s into numbered ones', (text, expected) => {
    expect(numberedPlaceholders(text)).toBe(expected);
  });
});
