// Settings of the speech endpoints, read from the environment: a recogniser for the candidate's
// answers and a voice for the interviewer. Without them there is no recogniser and espeak-ng speaks.
import { aiDeadlineFromEnv, checkBaseUrl } from '../openai/endpoint.ts';

export interface SpeechEndpoint {
  baseURL: string;
  /** Empty for endpoints that need no key. */
  apiKey: string;
  model: string;
  /** The overall deadline of one request's AI work; `AI_DEADLINE_MS` when not given. */
  deadlineMs?: number;
}

export interface VoiceEndpoint extends SpeechEndpoint {
  voice: string;
}

export interface SpeechSettings {
  recognizer: SpeechEndpoint | null;
  voice: VoiceEndpoint | null;
}

export const NO_SPEECH_ENDPOINTS: SpeechSettings = { recognizer: null, voice: null };

function endpoint(env: NodeJS.ProcessEnv, prefix: string, required: string[]): Record<string, string> | null {
  const values = Object.fromEntries(['BASE_URL', ...required].map((name) => [name, (env[`${prefix}_${name}`] ?? '').trim()]));
  if (Object.values(values).every((value) => value === '')) return null;
  const missing = Object.keys(values).filter((name) => values[name] === '');
  if (missing.length) {
    throw new Error(`${Object.keys(values).map((name) => `${prefix}_${name}`).join(', ')} must be set together`);
  }
  checkBaseUrl(prefix, values.BASE_URL);
  return { ...values, API_KEY: (env[`${prefix}_API_KEY`] ?? '').trim() };
}

export function speechSettingsFromEnv(env: NodeJS.ProcessEnv): SpeechSettings {
  const asr = endpoint(env, 'LOCAL_SERVICE_ASR', ['MODEL']);
  const tts = endpoint(env, 'LOCAL_SERVICE_TTS', ['MODEL', 'VOICE']);
  const deadlineMs = aiDeadlineFromEnv(env);
  return {
    recognizer: asr && { baseURL: asr.BASE_URL, apiKey: asr.API_KEY, model: asr.MODEL, deadlineMs },
    voice: tts && { baseURL: tts.BASE_URL, apiKey: tts.API_KEY, model: tts.MODEL, voice: tts.VOICE, deadlineMs },
  };
}
