import os from 'node:os';
import path from 'node:path';
import { modelSettingsFromEnv, type ModelSettings } from './ai/model/settings.ts';
import { speechSettingsFromEnv, type SpeechSettings } from './speech/settings.ts';

export interface ServiceConfig {
  port: number;
  host: string;
  dataDir: string;
  /** Fixed SMS code for tests and demos; empty means a random code per request. */
  fixedSmsCode: string;
  dev: boolean;
  /** Built interface served at `/`; null when it is not built. */
  staticDir: string | null;
  tokenLifetimeSeconds: number;
  /** The model provider's endpoint; null means the rule-based engine. */
  ai: ModelSettings | null;
  /** The recogniser's and the interviewer's voice endpoints. */
  speech: SpeechSettings;
}

export const DEFAULT_PORT = 8780;

export function configFromEnv(env: NodeJS.ProcessEnv, repoRoot: string): ServiceConfig {
  const port = Number(env.LOCAL_SERVICE_PORT ?? DEFAULT_PORT);
  if (!Number.isInteger(port) || port < 0 || port > 65535) {
    throw new Error(`LOCAL_SERVICE_PORT must be a port number, got "${env.LOCAL_SERVICE_PORT}"`);
  }
  const fixedSmsCode = env.LOCAL_SERVICE_SMS_CODE ?? '';
  if (fixedSmsCode !== '' && !/^\d{6}$/.test(fixedSmsCode)) {
    throw new Error('LOCAL_SERVICE_SMS_CODE must be six digits');
  }
  return {
    port,
    host: '127.0.0.1',
    dataDir: env.LOCAL_SERVICE_DATA || path.join(os.homedir(), '.local/share/qurel-interview-assistant/service'),
    fixedSmsCode,
    dev: env.LOCAL_SERVICE_DEV === '1',
    staticDir: path.join(repoRoot, 'interface/dist'),
    tokenLifetimeSeconds: 7 * 24 * 3600,
    ai: modelSettingsFromEnv(env),
    speech: speechSettingsFromEnv(env),
  };
}
