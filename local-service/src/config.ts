import os from 'node:os';
import path from 'node:path';
import { modelSettingsFromEnv, type ModelSettings } from './ai/model/settings.ts';
import { speechSettingsFromEnv, type SpeechSettings } from './speech/settings.ts';
import type { SmsLimits } from './store/sms.ts';

export interface ServiceConfig {
  port: number;
  host: string;
  dataDir: string;
  /** A PostgreSQL server shared by every instance; null means SQLite in `dataDir`. */
  databaseUrl: string | null;
  /** Token signing secret shared by every instance; null means one made and kept in `dataDir`. */
  jwtSecret: string | null;
  /** Stored uploads; instances on one database share it. */
  filesDir: string;
  /** Fixed SMS code for tests and demos; empty means a random code per request. */
  fixedSmsCode: string;
  smsLimits: SmsLimits;
  dev: boolean;
  /** Built interface served at `/`; null when it is not built. */
  staticDir: string | null;
  tokenLifetimeSeconds: number;
  /** The model provider's endpoint; null means the rule-based engine. */
  ai: ModelSettings | null;
  /** The recogniser's and the interviewer's voice endpoints. */
  speech: SpeechSettings;
  /** Names besides the loopback ones that requests may be addressed to (a deployment's public names). */
  publicHosts: string[];
}

export const DEFAULT_PORT = 8780;
export const DEFAULT_SMS_LIMITS: SmsLimits = { perMobileDaily: 10, perAddressDaily: 20 };
export const MIN_SECRET_LENGTH = 32;

function databaseUrlFromEnv(env: NodeJS.ProcessEnv): string | null {
  const value = (env.LOCAL_SERVICE_DATABASE_URL ?? '').trim();
  if (value === '') return null;
  // The value may hold a password, so no message repeats it.
  const url = URL.canParse(value) ? new URL(value) : null;
  if (!url || (url.protocol !== 'postgres:' && url.protocol !== 'postgresql:')) {
    throw new Error('LOCAL_SERVICE_DATABASE_URL must be a postgres:// or postgresql:// URL');
  }
  return value;
}

function jwtSecretFromEnv(env: NodeJS.ProcessEnv, databaseUrl: string | null): string | null {
  const secret = (env.LOCAL_SERVICE_JWT_SECRET ?? '').trim();
  if (secret === '') {
    if (databaseUrl !== null) {
      throw new Error('LOCAL_SERVICE_JWT_SECRET must be set with LOCAL_SERVICE_DATABASE_URL, the same on every instance');
    }
    return null;
  }
  if (secret.length < MIN_SECRET_LENGTH) {
    throw new Error(`LOCAL_SERVICE_JWT_SECRET must be at least ${MIN_SECRET_LENGTH} characters`);
  }
  return secret;
}

// A host name, an IPv4 address or a bracketed IPv6 address, with an optional port.
const HOST_NAME = /^(?:[a-z0-9](?:[a-z0-9-]*[a-z0-9])?(?:\.[a-z0-9](?:[a-z0-9-]*[a-z0-9])?)*|\[[0-9a-f:.]+\])(?::\d{1,5})?$/i;

function publicHostsFromEnv(env: NodeJS.ProcessEnv): string[] {
  const names = (env.LOCAL_SERVICE_PUBLIC_HOSTS ?? '').split(',').map((name) => name.trim()).filter((name) => name !== '');
  const wrong = names.find((name) => !HOST_NAME.test(name));
  if (wrong !== undefined) {
    throw new Error(`LOCAL_SERVICE_PUBLIC_HOSTS must list host names separated by commas, got "${wrong}"`);
  }
  return names;
}

// A shared database is a deployment: open development endpoints or a code anyone can read in the source
// would hand every account to anyone who can reach the service.
function refuseTestSettingsOnSharedDatabase(env: NodeJS.ProcessEnv, databaseUrl: string | null): void {
  if (databaseUrl === null) return;
  const set = [
    env.LOCAL_SERVICE_DEV === '1' ? 'LOCAL_SERVICE_DEV' : null,
    (env.LOCAL_SERVICE_SMS_CODE ?? '') !== '' ? 'LOCAL_SERVICE_SMS_CODE' : null,
  ].filter((name) => name !== null);
  if (set.length > 0) {
    throw new Error(`${set.join(' and ')} cannot be used with LOCAL_SERVICE_DATABASE_URL: they are for tests and demos on SQLite only`);
  }
}

function countFromEnv(env: NodeJS.ProcessEnv, name: string, fallback: number): number {
  const value = (env[name] ?? '').trim();
  if (value === '') return fallback;
  if (!/^\d+$/.test(value)) throw new Error(`${name} must be a whole number (0 for no limit), got "${value}"`);
  return Number(value);
}

const smsLimitsFromEnv = (env: NodeJS.ProcessEnv): SmsLimits => ({
  perMobileDaily: countFromEnv(env, 'LOCAL_SERVICE_SMS_DAILY_PER_MOBILE', DEFAULT_SMS_LIMITS.perMobileDaily),
  perAddressDaily: countFromEnv(env, 'LOCAL_SERVICE_SMS_DAILY_PER_ADDRESS', DEFAULT_SMS_LIMITS.perAddressDaily),
});

/** The database URL as it may be shown: any password replaced. */
export function maskedDatabaseUrl(databaseUrl: string): string {
  const url = new URL(databaseUrl);
  if (url.password) url.password = '***';
  if (url.searchParams.has('password')) url.searchParams.set('password', '***');
  return url.toString();
}

export function configFromEnv(env: NodeJS.ProcessEnv, repoRoot: string): ServiceConfig {
  const port = Number(env.LOCAL_SERVICE_PORT ?? DEFAULT_PORT);
  if (!Number.isInteger(port) || port < 0 || port > 65535) {
    throw new Error(`LOCAL_SERVICE_PORT must be a port number, got "${env.LOCAL_SERVICE_PORT}"`);
  }
  const fixedSmsCode = env.LOCAL_SERVICE_SMS_CODE ?? '';
  if (fixedSmsCode !== '' && !/^\d{6}$/.test(fixedSmsCode)) {
    throw new Error('LOCAL_SERVICE_SMS_CODE must be six digits');
  }
  const dataDir = env.LOCAL_SERVICE_DATA || path.join(os.homedir(), '.local/share/qurel-interview-assistant/service');
  const databaseUrl = databaseUrlFromEnv(env);
  const jwtSecret = jwtSecretFromEnv(env, databaseUrl);
  refuseTestSettingsOnSharedDatabase(env, databaseUrl);
  return {
    port,
    host: '127.0.0.1',
    dataDir,
    databaseUrl,
    jwtSecret,
    filesDir: env.LOCAL_SERVICE_FILES || path.join(dataDir, 'files'),
    fixedSmsCode,
    smsLimits: smsLimitsFromEnv(env),
    dev: env.LOCAL_SERVICE_DEV === '1',
    staticDir: path.join(repoRoot, 'interface/dist'),
    tokenLifetimeSeconds: 7 * 24 * 3600,
    ai: modelSettingsFromEnv(env),
    speech: speechSettingsFromEnv(env),
    publicHosts: publicHostsFromEnv(env),
  };
}
