// What the model, the recogniser and the voice share about an OpenAI-compatible endpoint: its SDK
// client, the bound of a request's deadline, and why a request failed in the service's own words.
import OpenAI, { APIConnectionError, APIConnectionTimeoutError, APIError } from 'openai';
import { DeadlinePassed } from '../call.ts';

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
