import { AUTH_EXPIRED, emitAppEvent } from './events';
import { ENDPOINTS, methodOf, pathOf, type AnswerOf, type BodyOf, type EndpointKey, type MultipartForm, type ParamsOf } from '../../contract/endpoints';
import type { LoginAnswer } from '../../contract/records/account';
import { serviceBaseUrl } from './config';
import { SessionStore, tokenIsValid } from './session';
import { timeLimitOf, type RequestMethod } from './timeLimits';

/** Every failed call ends with one of these; its message is the text to show, unchanged. */
export class RequestFailure extends Error {
  override name = 'RequestFailure';

  /** The HTTP status and envelope code of a failed answer; 0 and undefined when none arrived. */
  constructor(
    message: string,
    readonly status = 0,
    readonly code?: number | null,
  ) {
    super(message);
  }
}

/** The service answered that the record asked for does not exist (any more). */
export function isNotFound(error: unknown): boolean {
  return error instanceof RequestFailure && (error.status === 404 || error.code === 4004);
}

/** The text to show for any caught failure. */
export function failureText(error: unknown): string {
  if (error instanceof Error) return error.message;
  return String(error);
}

/** The Authorization header value that carries an access token. */
export const authorization = (token: string): string => `JWT ${token}`;

export const EXPIRED_TEXT = '登录状态已过期，请重新登录';
export const TIMEOUT_TEXT = '服务响应超时，请稍后重试';

export interface RequestOptions {
  method?: RequestMethod;
  body?: unknown;
  headers?: Record<string, string>;
  /** Drops the call: it ends at once with the signal's reason, and its answer is never read. */
  signal?: AbortSignal;
}

export function requestUrl(path: string): string {
  return serviceBaseUrl() + (path.startsWith('/') ? path.slice(1) : path);
}

function signOut(): void {
  SessionStore.clear();
  emitAppEvent(AUTH_EXPIRED);
}

function isEmpty(value: unknown): boolean {
  return value === undefined || value === null || value === '' || value === 0 || value === false;
}

function isObject(value: unknown): value is Record<string, unknown> {
  return value !== null && typeof value === 'object' && !Array.isArray(value);
}

function asText(value: unknown, fallback: string): string {
  if (typeof value === 'string') return value;
  if (typeof value === 'number') return String(value);
  if (Array.isArray(value)) {
    const parts = value.filter((item) => !isEmpty(item)).map((item) => asText(item, fallback));
    return parts.length > 0 ? parts.join(',') : fallback;
  }
  if (isObject(value)) return errorText(value, fallback);
  return fallback;
}

/** The message of a failed answer: `msg`, `detail`, the first member, a text or a list's first element. */
export function errorText(parsed: unknown, fallback: string): string {
  if (typeof parsed === 'string') return parsed === '' ? fallback : parsed;
  if (Array.isArray(parsed)) return isEmpty(parsed[0]) ? fallback : asText(parsed[0], fallback);
  if (isObject(parsed)) {
    const firstKey = Object.keys(parsed)[0];
    const candidates = [parsed.msg, parsed.detail, firstKey === undefined ? undefined : parsed[firstKey]];
    const chosen = candidates.find((value) => !isEmpty(value));
    return chosen === undefined ? fallback : asText(chosen, fallback);
  }
  return fallback;
}

function codeOf(parsed: unknown): number | null | undefined {
  if (!isObject(parsed) || !('code' in parsed)) return undefined;
  const code = parsed.code;
  if (typeof code === 'number') return code;
  if (typeof code === 'string' && code.trim() !== '') {
    const value = Number(code);
    return Number.isNaN(value) ? null : value;
  }
  return null;
}

function encodeBody(body: unknown): BodyInit | undefined {
  if (body === undefined) return undefined;
  if (body instanceof FormData) return body;
  return JSON.stringify(body);
}

interface Exchange {
  status: number;
  text: string;
}

/**
 * One request and its whole answer within `limitMs`. A call that runs out, or that its caller drops,
 * is aborted so that it frees its connection; a service that sent its headers and then stalls runs
 * out like one that never answered.
 */
async function exchange(url: string, init: RequestInit, limitMs: number, dropped?: AbortSignal): Promise<Exchange> {
  if (dropped?.aborted) throw dropped.reason;
  const abort = new AbortController();
  let timer: ReturnType<typeof setTimeout> | undefined;
  let onDropped: (() => void) | undefined;
  const outcomes: Array<Promise<Exchange>> = [
    (async () => {
      try {
        const response = await fetch(url, { ...init, signal: abort.signal });
        return { status: response.status, text: await response.text() };
      } catch {
        throw new RequestFailure(`无法连接后端服务（${serviceBaseUrl()}），请确认服务已启动`);
      }
    })(),
    new Promise<never>((_resolve, reject) => {
      timer = setTimeout(() => {
        reject(new RequestFailure(TIMEOUT_TEXT));
        abort.abort();
      }, limitMs);
    }),
  ];
  if (dropped) {
    outcomes.push(
      new Promise<never>((_resolve, reject) => {
        onDropped = () => {
          reject(dropped.reason);
          abort.abort();
        };
        dropped.addEventListener('abort', onDropped, { once: true });
      }),
    );
  }
  try {
    return await Promise.race(outcomes);
  } finally {
    clearTimeout(timer);
    if (onDropped) dropped?.removeEventListener('abort', onDropped);
  }
}

/** Sends one call to the service and unwraps its envelope. */
export async function request<T = unknown>(path: string, options: RequestOptions = {}, authenticated = true): Promise<T> {
  const headers: Record<string, string> = { ...(options.headers ?? {}) };
  if (!(options.body instanceof FormData)) headers['Content-Type'] = 'application/json';

  if (authenticated) {
    const token = SessionStore.token();
    if (!tokenIsValid(token)) {
      signOut();
      throw new RequestFailure(EXPIRED_TEXT);
    }
    headers.Authorization = authorization(token);
  }

  const method = options.method ?? 'GET';
  const response = await exchange(requestUrl(path), { method, headers, body: encodeBody(options.body) }, timeLimitOf(method, path), options.signal);
  const text = response.text;

  let parsed: unknown;
  if (text.trim() === '') {
    parsed = {};
  } else {
    try {
      parsed = JSON.parse(text);
    } catch {
      throw new RequestFailure(`服务返回了无法识别的数据（HTTP ${response.status}）`);
    }
  }

  const code = codeOf(parsed);
  const statusOk = response.status >= 200 && response.status <= 299;
  if (!statusOk || (code !== undefined && code !== 2000)) {
    if (response.status === 401 || code === 4001) signOut();
    throw new RequestFailure(errorText(parsed, `请求失败（HTTP ${response.status}）`), response.status, code);
  }

  if (isObject(parsed) && 'data' in parsed) return parsed.data as T;
  return parsed as T;
}

// The page's calls go through `api`, typed by the endpoint map: a call names its endpoint, and its path
// parameters, body and answer follow from it, so a wrong path, method or body does not compile.
type ParamsOption<K extends EndpointKey> = [keyof ParamsOf<K>] extends [never] ? { params?: undefined } : { params: ParamsOf<K> };
type BodyOption<K extends EndpointKey> = [BodyOf<K>] extends [undefined] ? { body?: undefined } : { body: BodyOf<K> };

export type CallOptions<K extends EndpointKey> = ParamsOption<K> &
  BodyOption<K> & {
    /** Drops the call: it ends at once with the signal's reason, and its answer is never read. */
    signal?: AbortSignal;
    /** Signs the call with this token instead of the current sign-in, whether or not one is stored. */
    token?: string;
  };

type OptionsArgument<K extends EndpointKey> = object extends CallOptions<K> ? [options?: CallOptions<K>] : [options: CallOptions<K>];

interface LooseOptions {
  params?: Record<string, string | number>;
  body?: unknown;
  signal?: AbortSignal;
  token?: string;
}

/** Sends one call of the endpoint map; time limit, sign-in and failure texts are the request layer's. */
export function api<K extends EndpointKey>(key: K, ...[options]: OptionsArgument<K>): Promise<AnswerOf<K>> {
  const { params, body, signal, token } = (options ?? {}) as LooseOptions;
  const path = pathOf(key, (params ?? {}) as ParamsOf<K>);
  if (token !== undefined) {
    return request<AnswerOf<K>>(path, { method: methodOf(key), body, signal, headers: { Authorization: authorization(token) } }, false);
  }
  return request<AnswerOf<K>>(path, { method: methodOf(key), body, signal }, !ENDPOINTS[key].open);
}

/** A multipart form of the named fields; a file keeps its own name. */
export function multipartForm<Fields extends string>(fields: Record<Fields, string | Blob>): MultipartForm<Fields> {
  const form = new FormData();
  for (const [name, value] of Object.entries<string | Blob>(fields)) form.append(name, value);
  return form as unknown as MultipartForm<Fields>;
}

export async function sendSmsCode(mobile: string): Promise<void> {
  await api('POST send_phone_sms_code/', { body: { mobile } });
}

/** Signs in; the answer is stored before it is returned, nothing is stored on failure. */
export async function phoneLogin(mobile: string, smsCode: string): Promise<LoginAnswer> {
  const answer = await api('POST phone_login/', { body: { mobile, sms_code: smsCode } });
  SessionStore.save(isObject(answer) ? answer : {});
  return answer;
}
