import { JSON_DEPTH_LIMIT } from '../../../contract/jsonDepth.ts';
import { fail, type Failure } from './result.ts';

interface TextRule {
  label: string;
  max: number;
  /** Blank (after trimming) is refused with this message. */
  required?: string;
  trim?: boolean;
}

interface IntRule {
  label: string;
  min: number;
  max: number;
}

/** The members of a body declared as `V` (or a narrower type), optional or not. */
type MembersOf<Body, V> = { [K in keyof Body]-?: NonNullable<Body[K]> extends V ? K : never }[keyof Body] & string;

/** The names a reader accepts, by the kind of member it reads. */
interface Members {
  any: string;
  text: string;
  int: string;
  id: string;
  object: string;
  list: string;
}

/**
 * A reader of a body declared as `Body`: only its members, each by the kind it is declared as, can be
 * read. A reader of a body with more members serves where one with fewer is asked for.
 */
export type BodyReader<Body> = MemberReader<{
  any: keyof Body & string;
  text: MembersOf<Body, string>;
  int: MembersOf<Body, number>;
  id: MembersOf<Body, number | string>;
  object: MembersOf<Body, object>;
  list: MembersOf<Body, readonly unknown[]>;
}>;

/**
 * Reads members of a JSON body one by one and keeps the first failure, so a handler can read
 * everything and then check once. Values returned after a failure are placeholders.
 */
class MemberReader<in M extends Members> {
  failure: Failure | null = null;
  private readonly body: Record<string, unknown>;

  constructor(body: unknown) {
    if (typeof body === 'object' && body !== null && !Array.isArray(body)) {
      this.body = body as Record<string, unknown>;
    } else {
      this.body = {};
      this.failure = fail(400, '请求数据格式不正确');
    }
  }

  has(key: M['any']): boolean {
    return this.holds(key);
  }

  raw(key: M['any']): unknown {
    return this.member(key);
  }

  private holds(key: string): boolean {
    return Object.prototype.hasOwnProperty.call(this.body, key) && this.body[key] !== undefined;
  }

  private member(key: string): unknown {
    return this.holds(key) ? this.body[key] : undefined;
  }

  private refuse(msg: string, status = 400): void {
    if (!this.failure) this.failure = fail(status, msg);
  }

  /** A text member; absent or null reads as empty text. */
  text(key: M['text'], rule: TextRule): string {
    const value = this.member(key);
    if (value === undefined || value === null) {
      if (rule.required) this.refuse(rule.required);
      return '';
    }
    if (typeof value !== 'string') {
      this.refuse(`${rule.label}格式不正确`);
      return '';
    }
    const result = rule.trim ? value.trim() : value;
    if (rule.required && result.trim() === '') this.refuse(rule.required);
    else if (result.length > rule.max) this.refuse(`${rule.label}不能超过 ${rule.max} 个字符`, 413);
    return result;
  }

  /** Like text, but absent stays absent (partial updates). */
  optionalText(key: M['text'], rule: TextRule): string | undefined {
    return this.holds(key) ? this.text(key, rule) : undefined;
  }

  int(key: M['int'], rule: IntRule & { fallback?: number }): number {
    const value = this.member(key);
    if ((value === undefined || value === null) && rule.fallback !== undefined) return rule.fallback;
    const number = typeof value === 'string' && /^-?\d+$/.test(value.trim()) ? Number(value) : value;
    if (typeof number !== 'number' || !Number.isInteger(number)) {
      this.refuse(`${rule.label}必须是整数`);
      return rule.min;
    }
    if (number < rule.min || number > rule.max) {
      this.refuse(`${rule.label}需在 ${rule.min} 到 ${rule.max} 之间`);
      return rule.min;
    }
    return number;
  }

  optionalInt(key: M['int'], rule: IntRule): number | undefined {
    return this.holds(key) && this.member(key) !== null ? this.int(key, rule) : undefined;
  }

  /** A record identifier given as a number or its digits; null when absent, empty or null. */
  id(key: M['id'], label: string): number | null {
    const value = this.member(key);
    if (value === undefined || value === null || value === '') return null;
    const number = typeof value === 'string' && /^\d{1,15}$/.test(value.trim()) ? Number(value) : value;
    if (typeof number !== 'number' || !Number.isSafeInteger(number) || number <= 0) {
      this.refuse(`${label}格式不正确`);
      return null;
    }
    return number;
  }

  requiredId(key: M['id'], label: string, missing: string): number {
    const id = this.id(key, label);
    if (id === null) this.refuse(missing);
    return id ?? 0;
  }

  /** A JSON object member, bounded by the size of its JSON text. */
  object(key: M['object'], label: string, maxChars: number): Record<string, unknown> {
    const value = this.member(key);
    if (typeof value !== 'object' || value === null || Array.isArray(value)) {
      this.refuse(`${label}格式不正确`);
      return {};
    }
    if (JSON.stringify(value).length > maxChars) this.refuse(`${label}内容过长`, 413);
    return value as Record<string, unknown>;
  }

  list(key: M['list'], label: string, maxItems: number): unknown[] | undefined {
    const value = this.member(key);
    if (value === undefined || value === null) return undefined;
    if (!Array.isArray(value)) {
      this.refuse(`${label}格式不正确`);
      return [];
    }
    if (value.length > maxItems) this.refuse(`${label}条目过多`, 413);
    return value;
  }
}

/** A reader of a body declared as `Body`. */
export const readBody = <Body>(body: unknown): BodyReader<Body> => new MemberReader(body);

export const TOO_DEEP = fail(400, `请求数据的嵌套层级过多（最多 ${JSON_DEPTH_LIMIT} 层）`);

/** Path identifiers are positive whole numbers; anything else cannot name a record. */
export function pathId(value: unknown): number | null {
  if (typeof value !== 'string' || !/^\d{1,15}$/.test(value)) return null;
  const id = Number(value);
  return Number.isSafeInteger(id) && id > 0 ? id : null;
}
