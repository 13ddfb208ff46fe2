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

/** SQLSTATE classes and codes of a server that went away or shut the session down. */
const LOST_STATES = /^(08|57P0[1-3])/;
const LOST_SOCKET = new Set(['ECONNREFUSED', 'ECONNRESET', 'EPIPE', 'ETIMEDOUT', 'ENOTCONN']);
// The driver's own: a connection that never opened, a query that never came back.
const LOST_MESSAGES = /Connection terminated|not queryable|timeout exceeded when trying to connect|Query read timeout/i;

// A server that stops answering without closing its connections (a lost network, a machine gone) must
// not hold requests, and the pool's connections with them, for ever: a connection must open within
// CONNECT_LIMIT_MS and a statement come back within QUERY_LIMIT_MS, both well inside the page's time
// limit for a plain call; a connection that ran out is closed. The service's statements take
// milliseconds, and no transaction waits on anything but the database.
const CONNECT_LIMIT_MS = 5_000;
const QUERY_LIMIT_MS = 10_000;

/** The server ended the connection (a restart, `pg_terminate_backend`) or cannot be reached. */
export function isConnectionLoss(error: unknown): boolean {
  if (!(error instanceof Error)) return false;
  const code = (error as { code?: unknown }).code;
  if (typeof code === 'string' && (LOST_STATES.test(code) || LOST_SOCKET.has(code))) return true;
  return LOST_MESSAGES.test(error.message);
}

/**
 * A lost connection ends only the request that used it: it answers with this failure (it carries
 * the answer's status and text), and the pool opens a new connection for the next request.
 */
export class DatabaseUnavailable extends Error {
  readonly failure = true;
  readonly status = 503;
  readonly msg = '数据库连接中断，请稍后重试';

  constructor(cause: unknown) {
    super('数据库连接中断，请稍后重试', { cause });
  }
}

const unavailableOnLoss = (error: unknown): never => {
  throw isConnectionLoss(error) ? new DatabaseUnavailable(error) : error;
};

const query = (on: Queryable, text: string, values: readonly SqlValue[] = []) =>
  on.query(numberedPlaceholders(text), storable(values)).catch(unavailableOnLoss);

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
      await on.query(text).catch(unavailableOnLoss);
    },
  };
}

/** Without a reachable server the start stops, naming the database with its password masked. */
export async function openPostgres(url: string, log: ServiceLog): Promise<Database> {
  const pool = new pg.Pool({
    connectionString: url,
    types,
    connectionTimeoutMillis: CONNECT_LIMIT_MS,
    query_timeout: QUERY_LIMIT_MS,
    // Idle connections to a server that vanished are found out and closed.
    keepAlive: true,
  });
  // A server that drops an idle connection must not take the service down with it.
  pool.on('error', (error) => log.error('PostgreSQL 连接中断', error));
  // A connection lost while a request holds it is reported on the client, not the pool, and may be
  // reported before the request has its hands on it; without a listener from the start that report
  // would end the process. The request then closes the connection instead of handing it back.
  const lost = new WeakMap<pg.PoolClient, Error>();
  pool.on('connect', (client) => client.on('error', (error) => lost.set(client, error)));

  const together = async <T>(work: (tx: Sql) => Promise<T>): Promise<T> => {
    const client = await pool.connect().catch(unavailableOnLoss);
    let broken: Error | undefined;
    let ended = false;
    const tx: Sql = {
      ...statements(client, () => {
        if (ended) throw new Error(TRANSACTION_ENDED);
      }),
      together: (inner) => inner(tx),
    };
    try {
      await client.query('BEGIN').catch(unavailableOnLoss);
      const result = await work(tx);
      await client.query('COMMIT').catch(unavailableOnLoss);
      return result;
    } catch (error) {
      // A connection already lost is not asked to roll back: that would wait out the limit again.
      if (error instanceof DatabaseUnavailable) {
        broken = error;
      } else {
        await client.query('ROLLBACK').catch((rollback: Error) => {
          broken = rollback;
        });
      }
      throw error;
    } finally {
      ended = true;
      // A connection that was lost or could not roll back is closed rather than handed to the next request.
      client.release(lost.get(client) ?? broken);
    }
  };

  const db: Database = { dialect: 'postgres', ...statements(pool), together, close: () => pool.end() };
  try {
    await migrate(db);
  } catch (error) {
    await pool.end().catch(() => undefined);
    // At start the server's own reason (refused, wrong password, …) says more than a lost connection.
    const cause = error instanceof DatabaseUnavailable ? error.cause : error;
    const reason = cause instanceof Error ? cause.message : String(cause);
    // eslint-disable-next-line preserve-caught-error -- the reason is in the text; the driver's error may name the connection's settings
    throw new Error(`无法打开 PostgreSQL 数据库 ${maskedDatabaseUrl(url)}（${reason}）`);
  }
  return db;
}
