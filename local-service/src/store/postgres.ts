import pg from 'pg';
import { maskedDatabaseUrl } from '../config.ts';
import type { ServiceLog } from '../log.ts';
import { migrate } from './migrations.ts';
import { storable, TRANSACTION_ENDED, type Database, type Sql, type SqlValue } from './sql.ts';

const INT8 = 20;
const NUMERIC = 1700;

/** Counts, sums and 64-bit keys arrive as text from pg; every one of ours fits a JavaScript number. */
const types: pg.CustomTypesConfig = {
  getTypeParser: ((oid: number, format?: 'text' | 'binary') =>
    oid === INT8 || oid === NUMERIC ? (value: string) => Number(value) : pg.types.getTypeParser(oid, format)) as pg.CustomTypesConfig['getTypeParser'],
};

const translated = new Map<string, string>();

/** `?` placeholders become `$1`, `$2`, …; a `?` inside a quoted literal stays as it is. */
export function numberedPlaceholders(text: string): string {
  let result = translated.get(text);
  if (result !== undefined) return result;
  let count = 0;
  let quoted = false;
  result = '';
  for (const char of text) {
    if (char === "'") quoted = !quoted;
    result += char === '?' && !quoted ? `$${++count}` : char;
  }
  translated.set(text, result);
  return result;
}

type Queryable = pg.Pool | pg.PoolClient;

const query = (on: Queryable, text: string, values: readonly SqlValue[] = []) => on.query(numberedPlaceholders(text), storable(values));

function statements(on: Queryable, live: () => void = () => undefined): Omit<Sql, 'together'> {
  return {
    async all<T>(text: string, values?: readonly SqlValue[]) {
      live();
      return (await query(on, text, values)).rows as T[];
    },
    async get<T>(text: string, values?: readonly SqlValue[]) {
      live();
      return (await query(on, text, values)).rows[0] as T | undefined;
    },
    async run(text, values) {
      live();
      return (await query(on, text, values)).rowCount ?? 0;
    },
    script: async (text) => {
      live();
      await on.query(text);
    },
  };
}

/** Without a reachable server the start stops, naming the database with its password masked. */
export async function openPostgres(url: string, log: ServiceLog): Promise<Database> {
  const pool = new pg.Pool({ connectionString: url, types });
  // A server that drops an idle connection must not take the service down with it.
  pool.on('error', (error) => log.error('PostgreSQL 连接中断', error));

  const together = async <T>(work: (tx: Sql) => Promise<T>): Promise<T> => {
    const client = await pool.connect();
    let ended = false;
    const tx: Sql = {
      ...statements(client, () => {
        if (ended) throw new Error(TRANSACTION_ENDED);
      }),
      together: (inner) => inner(tx),
    };
    let broken: Error | undefined;
    try {
      await client.query('BEGIN');
      const result = await work(tx);
      await client.query('COMMIT');
      return result;
    } catch (error) {
      await client.query('ROLLBACK').catch((rollback: Error) => {
        broken = rollback;
      });
      throw error;
    } finally {
      ended = true;
      // A connection that could not roll back is closed rather than handed to the next request.
      client.release(broken);
    }
  };

  const db: Database = { dialect: 'postgres', ...statements(pool), together, close: () => pool.end() };
  try {
    await migrate(db);
  } catch (error) {
    await pool.end().catch(() => undefined);
    const reason = error instanceof Error ? error.message : String(error);
    throw new Error(`无法打开 PostgreSQL 数据库 ${maskedDatabaseUrl(url)}（${reason}）`);
  }
  return db;
}
