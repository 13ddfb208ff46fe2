// What the model, the recogniser and the voice share about an OpenAI-compatible endpoint: the checks
// of its settings, its SDK client, the bound of a request's deadline, and why a request failed in the
// service's own words.
import OpenAI, { APIConnectionError, APIConnectionTimeoutError, APIError } from 'openai';
import { AI_DEADLINE_MS, DeadlinePassed } from '../ai/call.ts';

/** Refuses a base URL (of the settings named `prefix`) that is not plain http(s) or holds credentials. */
export function checkBaseUrl(prefix: string, baseURL: string): void {
  let url: URL;
  try {
    url = new URL(baseURL);
  } catch {
    throw new Error(`${prefix}_BASE_URL must be an http(s) URL`);
  }
  if (url.protocol !== 'http:' && url.protocol !== 'https:') {
    throw new Error(`${prefix}_BASE_URL must be an http(s) URL`);
  }
  if (url.username || url.password) {
    throw new Error(`${prefix}_BASE_URL must not hold credentials; put the key in ${prefix}_API_KEY`);
  }
}

/** Deadlines the page's own limit for AI calls (about 150 s) still leaves room for. */
const DEADLINE_RANGE_MS = { min: 1000, max: 140_000 };

/** The overall deadline of one request's AI work: `LOCAL_SERVICE_AI_TIMEOUT_MS`, shared by every endpoint. */
export function aiDeadlineFromEnv(env: NodeJS.ProcessEnv): number {
  const value = (env.LOCAL_SERVICE_AI_TIMEOUT_MS ?? '').trim();
  if (value === '') return AI_DEADLINE_MS;
  const ms = Number(value);
  if (!/^\d+$/.test(value) || ms < DEADLINE_RANGE_MS.min || ms > DEADLINE_RANGE_MS.max) {
    throw new Error(`LOCAL_SERVICE_AI_TIMEOUT_MS must be milliseconds from ${DEADLINE_RANGE_MS.min} to ${DEADLINE_RANGE_MS.max}, got "${value}"`);
  }
  return ms;
}

/** The SDK's client of an endpoint; it retries 429 and 5xx answers by itself. */
export function endpointClient(endpoint: { baseURL: string; apiKey: string }, timeout: number): OpenAI {
  return new OpenAI({
    baseURL: endpoint.baseURL,
    // The SDK insists on a key; a model server on the same machine usually takes none.
    apiKey: endpoint.apiKey || 'none',
    organization: null,
    project: null,
    timeout,
    logLevel: 'off',
  });
}

/**
 * The work's outcome, or the signal's end when that comes first. The SDK waits out a server's
 * Retry-After without watching the signal, so its promise alone may outlive the deadline.
 */
export function bounded<T>(work: Promise<T>, signal: AbortSignal): Promise<T> {
  return new Promise<T>((resolve, reject) => {
    const stop = () => reject(signal.reason);
    if (signal.aborted) stop();
    else signal.addEventListener('abort', stop, { once: true });
    work.then(resolve, reject).finally(() => signal.removeEventListener('abort', stop));
  });
}

const seconds = (ms: number) => `${Math.round(ms / 100) / 10}`;

/** What an HTTP status says, in our words: an endpoint's own error text may repeat the key in any form. */
function statusKind(status: number): string {
  if (status === 401) return '身份验证失败，请检查 API 密钥';
  if (status === 403) return '没有访问权限';
  if (status === 404) return '找不到该地址或模型';
  if (status === 408) return '服务端处理超时';
  if (status === 413) return '请求内容过大';
  if (status === 429) return '请求过于频繁或额度不足';
  if (status >= 500) return '服务端出错';
  if (status >= 400) return '请求被拒绝';
  return '答复无法识别';
}

/**
 * Why a request to the endpoint at `host` failed, safe to show and to log: only the service's own
 * words, an HTTP status and the host, never anything the endpoint wrote. `signal` is the request's.
 */
export function failureReason(error: unknown, host: string, signal?: AbortSignal): string {
  const ended = signal?.aborted ? signal.reason : error;
  if (ended instanceof DeadlinePassed) return `请求超时（${seconds(ended.ms)} 秒内未完成）`;
  if (signal?.aborted) return '请求已取消';
  if (error instanceof APIConnectionTimeoutError) return '请求超时';
  if (error instanceof APIConnectionError) return `无法连接到 ${host}`;
  if (error instanceof APIError && error.status !== undefined) return `${host} 返回 HTTP ${error.status}（${statusKind(error.status)}）`;
  return `与 ${host} 的通信失败`;
}
