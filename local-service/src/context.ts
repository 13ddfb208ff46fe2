import type { FastifyPluginAsync } from 'fastify';
import type { ServiceLog } from './log.ts';
import type { ServiceConfig } from './config.ts';
import type { MeteredAi } from './http/metered.ts';
import type { TokenIssuer } from './http/tokens.ts';
import type { AiProvider } from './ai/provider.ts';
import type { SpeechRecognizer } from './speech/recognize.ts';
import type { SpeechSynthesizer } from './speech/synthesize.ts';
import type { Stores } from './store/index.ts';

export interface ServiceContext {
  config: ServiceConfig;
  stores: Stores;
  tokens: TokenIssuer;
  log: ServiceLog;
  /** Only for work that is never charged (the interviewer's plan); the rest goes through `metered`. */
  ai: AiProvider;
  metered: MeteredAi;
  speech: SpeechSynthesizer;
  /** Null when no recogniser is configured: spoken interviews are then refused. */
  recognizer: SpeechRecognizer | null;
  /** Folder of uploaded files inside the data directory. */
  filesDir: string;
  /** Keyed hash of an SMS code, so stored codes are useless without the service's secret. */
  hashSmsCode(mobile: string, code: string): string;
}

/** A group of routes, registered as a plugin under the prefix of its area. */
export type RouteGroup = FastifyPluginAsync<{ ctx: ServiceContext }>;

