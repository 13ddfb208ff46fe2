// The window's local service with a recogniser on loopback that hears one fixed text in every take.
import { afterAll, beforeAll } from 'vitest';
import { startModelServer, transcriptionReply, type ModelServer } from '../modelServer.ts';
import { windowWithService, type WindowWithService } from './localService';

export interface WindowWithRecogniser {
  desktop: WindowWithService;
  /** The recogniser stand-in, started before the service so that the service is pointed at it. */
  recogniser: () => ModelServer;
}

export function windowWithRecogniser(smsCode: string, heard: string): WindowWithRecogniser {
  let recogniser: ModelServer | undefined;
  beforeAll(async () => {
    recogniser = await startModelServer();
    recogniser.on('/audio/transcriptions', () => transcriptionReply(heard));
  });
  afterAll(() => recogniser?.close());
  const started = () => {
    if (!recogniser) throw new Error('the recogniser stand-in has not started');
    return recogniser;
  };
  const desktop = windowWithService(smsCode, () => ({
    LOCAL_SERVICE_ASR_BASE_URL: started().baseURL,
    LOCAL_SERVICE_ASR_API_KEY: 'sk-desktop-test',
    LOCAL_SERVICE_ASR_MODEL: 'qurel-asr',
  }));
  return { desktop, recogniser: started };
}
