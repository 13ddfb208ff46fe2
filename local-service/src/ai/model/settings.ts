// Settings of the model provider, read from the environment. Without a base URL and a model the
// service uses the rule-based engine.
import { aiDeadlineFromEnv, checkBaseUrl } from '../../openai/endpoint.ts';

export type JsonMode = 'json_schema' | 'json_object';

/** A low temperature keeps judgements of the same answer close together from one run to the next. */
export const DEFAULT_TEMPERATURE = 0.2;
/** The range OpenAI-compatible endpoints take. */
const TEMPERATURE_RANGE = { min: 0, max: 2 };

export interface ModelSettings {
  baseURL: string;
  /** Empty for endpoints that need no key (a model server on the same machine). */
  apiKey: string;
  model: string;
  jsonMode: JsonMode;
  /** The overall deadline of one request's AI work; `AI_DEADLINE_MS` when not given. */
  deadlineMs?: number;
  /** The sampling temperature of every request; `DEFAULT_TEMPERATURE` when not given. */
  temperature?: number;
}

function temperatureFromEnv(env: NodeJS.ProcessEnv): number {
  const value = (env.LOCAL_SERVICE_AI_TEMPERATURE ?? '').trim();
  if (value === '') return DEFAULT_TEMPERATURE;
  const temperature = Number(value);
  if (!/^\d+(?:\.\d+)?$/.test(value) || temperature < TEMPERATURE_RANGE.min || temperature > TEMPERATURE_RANGE.max) {
    throw new Error(`LOCAL_SERVICE_AI_TEMPERATURE must be a number from ${TEMPERATURE_RANGE.min} to ${TEMPERATURE_RANGE.max}, got "${value}"`);
  }
  return temperature;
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
  return {
    baseURL,
    apiKey: (env.LOCAL_SERVICE_AI_API_KEY ?? '').trim(),
    model,
    jsonMode,
    deadlineMs: aiDeadlineFromEnv(env),
    temperature: temperatureFromEnv(env),
  };
}
