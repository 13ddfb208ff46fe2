import type { ServiceLog } from '../log.ts';
import { openPostgres } from './postgres.ts';
import type { Database } from './sql.ts';
import { openSqlite } from './sqlite.ts';

export { DATABASE_FILE } from './sqlite.ts';

/** PostgreSQL when a database URL is set (a deployment shared by several instances), else SQLite in the data directory. */
export function openDatabase(settings: { databaseUrl: string | null; dataDir: string }, log: ServiceLog): Promise<Database> {
  return settings.databaseUrl ? openPostgres(settings.databaseUrl, log) : openSqlite(settings.dataDir);
}

export const now = (): string => new Date().toISOString();

export function parseJson<T>(text: string | null | undefined, fallback: T): T {
  if (!text) return fallback;
  try {
    return JSON.parse(text) as T;
  } catch {
    return fallback;
  }
}
