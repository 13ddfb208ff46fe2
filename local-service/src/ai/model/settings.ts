// Settings of the model provider, read from the environment. Without a base URL and a model the
// service uses the rule-based engine.
import { AI_DEADLINE_MS } from '../call.ts';

export type JsonMode = 'json_schema' | 'json_object';

export interface ModelSettings {
  baseURL: string;
  /** Empty for endpoints that need no key (a model server on the same machine). */
  apiKey: string;
  model: string;
  jsonMode: JsonMode;
  /** The overall deadline of one request's AI work; `AI_DEADLINE_MS` when not given. */
  deadlineMs?: number;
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

export function modelSettingsFromEnv(env: NodeJS.ProcessEnv): ModelSettings | null {
  const baseURL = (env.LOCAL_SERVICE_AI_BASE_URL ?? '').trim();
  const model = (env.LOCAL_SERVICE_AI_MODEL ?? '').trim();
  const jsonMode = (env.LOCAL_SERVICE_AI_JSON_MODE ?? '').trim() || 'json_schema';
  if (baseURL === '' && model === '') return null;
  if (baseURL === '' || model === '') {
    throw new Error('LOCAL_SERVICE_AI_BASE_URL and LOCAL_SERVICE_AI_MODEL must be set together');
  }
  checkBaseUrl('LOCAL_SERVICE_AI', baseURL);
  if (jsonMode !== 'json_schema' && jsonMode !== 'json_object') {
    throw new Error(`LOCAL_SERVICE_AI_JSON_MODE must be json_schema or json_object, got "${jsonMode}"`);
  }
  return { baseURL, apiKey: (env.LOCAL_SERVICE_AI_API_KEY ?? '').trim(), model, jsonMode, deadlineMs: aiDeadlineFromEnv(env) };
}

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
