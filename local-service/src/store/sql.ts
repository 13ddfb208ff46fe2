/** A value bound to a `?` placeholder. */
export type SqlValue = string | number | null;

/**
 * The small SQL surface the stores are written against, the same for SQLite and PostgreSQL:
 * `?` placeholders, `RETURNING id` for new rows, `ON CONFLICT` for upserts.
 */
export interface Sql {
  all<T>(text: string, values?: readonly SqlValue[]): Promise<T[]>;
  get<T>(text: string, values?: readonly SqlValue[]): Promise<T | undefined>;
  /** Answers how many rows the statement changed. */
  run(text: string, values?: readonly SqlValue[]): Promise<number>;
  /** Runs a script of statements without values (schema changes). */
  script(text: string): Promise<void>;
  /**
   * Runs the work as one transaction on this executor's connection: all of its writes are stored or
   * none is. Inside a transaction it joins the transaction already open.
   */
  together<T>(work: (tx: Sql) => Promise<T>): Promise<T>;
}

export interface Database extends Sql {
  readonly dialect: 'sqlite' | 'postgres';
  close(): Promise<void>;
}

/**
 * Values as both databases store them: PostgreSQL's text cannot hold U+0000, so neither store keeps
 * it (it shows as nothing anyway), and the same text reads back from either.
 */
export const storable = (values: readonly SqlValue[]): SqlValue[] =>
  values.map((value) => (typeof value === 'string' && value.includes('\u0000') ? value.replaceAll('\u0000', '') : value));

/** Statements issued after their transaction ended would run outside it: a fault in the caller. */
export const TRANSACTION_ENDED = '事务已结束，不能再写入';
