import BetterSqlite from 'better-sqlite3';
import path from 'node:path';
import { migrate } from './migrations.ts';
import { storable, TRANSACTION_ENDED, type Database, type Sql, type SqlValue } from './sql.ts';

export const DATABASE_FILE = 'service.sqlite3';

/**
 * One connection for the whole process. While a transaction is open across an `await`, statements
 * of other requests wait for it to end instead of slipping into it.
 */
function sqliteExecutor(db: BetterSqlite.Database): Database {
  const statements = new Map<string, BetterSqlite.Statement>();
  const prepare = (text: string) => {
    let statement = statements.get(text);
    if (!statement) {
      statement = db.prepare(text);
      statements.set(text, statement);
    }
    return statement;
  };
  const all = <T>(text: string, values: readonly SqlValue[] = []) => prepare(text).all(...storable(values)) as T[];
  const get = <T>(text: string, values: readonly SqlValue[] = []) => prepare(text).get(...storable(values)) as T | undefined;
  const run = (text: string, values: readonly SqlValue[] = []) => prepare(text).run(...storable(values)).changes;

  let open: Promise<unknown> | null = null;
  const settle = (promise: Promise<unknown>) => promise.then(() => undefined, () => undefined);

  const transaction = (): Sql & { end(): void } => {
    let ended = false;
    const live = () => {
      if (ended) throw new Error(TRANSACTION_ENDED);
    };
    const tx: Sql & { end(): void } = {
      all: async (text, values) => (live(), all(text, values)),
      get: async (text, values) => (live(), get(text, values)),
      run: async (text, values) => (live(), run(text, values)),
      script: async (text) => (live(), db.exec(text), undefined),
      together: (work) => work(tx),
      end: () => {
        ended = true;
      },
    };
    return tx;
  };

  const executor: Database = {
    dialect: 'sqlite',
    // Each check of `open` is followed by the statement with no await between, so nothing slips in.
    async all(text, values) {
      while (open) await settle(open);
      return all(text, values);
    },
    async get(text, values) {
      while (open) await settle(open);
      return get(text, values);
    },
    async run(text, values) {
      while (open) await settle(open);
      return run(text, values);
    },
    async script(text) {
      while (open) await settle(open);
      db.exec(text);
    },
    async together(work) {
      while (open) await settle(open);
      const tx = transaction();
      const running = (async () => {
        db.exec('BEGIN IMMEDIATE');
        try {
          const result = await work(tx);
          db.exec('COMMIT');
          return result;
        } catch (error) {
          if (db.inTransaction) db.exec('ROLLBACK');
          throw error;
        } finally {
          tx.end();
        }
      })();
      open = running;
      try {
        return await running;
      } finally {
        if (open === running) open = null;
      }
    },
    async close() {
      while (open) await settle(open);
      db.close();
    },
  };
  return executor;
}

/**
 * Opens the service's SQLite database in the data directory. A file that cannot be read or is damaged
 * stops the start with a message naming it; SQLite refuses such a file before writing anything, so it
 * stays as it was.
 */
export async function openSqlite(dataDir: string): Promise<Database> {
  const file = path.join(dataDir, DATABASE_FILE);
  let db: BetterSqlite.Database | null = null;
  try {
    db = new BetterSqlite(file);
    db.pragma('busy_timeout = 3000');
    const check = db.pragma('quick_check', { simple: true });
    if (check !== 'ok') throw new Error(String(check));
    db.pragma('journal_mode = WAL');
    db.pragma('foreign_keys = ON');
    const executor = sqliteExecutor(db);
    await migrate(executor);
    return executor;
  } catch (error) {
    db?.close();
    const reason = error instanceof Error ? error.message : String(error);
    throw new Error(`数据库文件无法打开或已损坏：${file}（${reason}）。文件未做任何改动，请备份或移走它后再启动`, { cause: error });
  }
}
