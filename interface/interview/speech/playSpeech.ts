import { readPreference } from '../../service';
import type { InterviewReply } from '../../../contract/records/interviews';
import { browserMedia, resumeWithin } from '../voice/mediaDevices';

export const SPEECH_GAIN = 1.75;
export const DEFAULT_MIME = 'audio/mpeg';
/** Grace after the audio's own length before a playback that never reports its end counts as ended. */
const END_GRACE_MS = 2000;

/** The page facilities playback uses; tests hand in their own. */
export interface SpeechPlatform {
  autoVoice(): boolean;
  createAudioContext(): AudioContext;
  /** The plain media player for a source address. */
  createPlayer(source: string): HTMLAudioElement;
}

export const browserSpeech: SpeechPlatform = {
  autoVoice: () => readPreference('autoVoice'),
  createAudioContext: () => browserMedia.createAudioContext(),
  createPlayer: (source) => new Audio(source),
};

function decodeBase64(text: string): Uint8Array {
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let index = 0; index < binary.length; index += 1) bytes[index] = binary.charCodeAt(index);
  return bytes;
}

/** Older engines only call back; newer ones also answer a promise. Either settles this once. */
function decode(context: AudioContext, bytes: Uint8Array): Promise<AudioBuffer> {
  return new Promise((resolve, reject) => {
    const copy = bytes.slice().buffer;
    const answer = context.decodeAudioData(copy, resolve, reject) as Promise<AudioBuffer> | undefined;
    answer?.then(resolve, reject);
  });
}

function closeQuietly(context: AudioContext): void {
  if (context.state !== 'closed') void context.close().catch(() => undefined);
}

/** Plays decoded audio once through the gain; answers false when it cannot be started. */
async function playDecoded(context: AudioContext, buffer: AudioBuffer, signal: AbortSignal): Promise<boolean> {
  if (!(await resumeWithin(context))) return false;
  const source = context.createBufferSource();
  const gain = context.createGain();
  source.buffer = buffer;
  gain.gain.value = SPEECH_GAIN;
  source.connect(gain).connect(context.destination);
  await new Promise<void>((resolve) => {
    const timer = setTimeout(resolve, buffer.duration * 1000 + END_GRACE_MS);
    const done = () => {
      clearTimeout(timer);
      resolve();
    };
    source.onended = done;
    signal.addEventListener('abort', () => {
      source.onended = null;
      done();
    });
    source.start();
  });
  return true;
}

/** The platform's plain player at full volume; settles on its end, its error or a refused start. */
function playFallback(platform: SpeechPlatform, base64: string, mime: string, signal: AbortSignal): Promise<void> {
  return new Promise((resolve) => {
    let player: HTMLAudioElement;
    try {
      player = platform.createPlayer(`data:${mime};base64,${base64}`);
    } catch {
      resolve();
      return;
    }
    const done = () => {
      player.onended = null;
      player.onerror = null;
      player.pause();
      player.removeAttribute('src');
      resolve();
    };
    player.volume = 1;
    player.onended = done;
    player.onerror = done;
    signal.addEventListener('abort', done);
    try {
      void Promise.resolve(player.play()).catch(done);
    } catch {
      done();
    }
  });
}

let current: AbortController | null = null;

/** Stops the speech that is playing, if any; its playback completes at once. */
export function stopSpeech(): void {
  current?.abort();
}

/**
 * Plays the interviewer's newest reply once and completes when it has ended, at once when there is
 * nothing to play, or when every way of playing it has failed. It never fails.
 */
export async function playSpeech(reply: Pick<InterviewReply, 'audio_base64' | 'audio_mime'>, platform: SpeechPlatform = browserSpeech): Promise<void> {
  const base64 = reply.audio_base64 ?? '';
  if (base64 === '' || !platform.autoVoice()) return;
  const mime = reply.audio_mime || DEFAULT_MIME;
  const playback = new AbortController();
  current?.abort();
  current = playback;
  try {
    let bytes: Uint8Array;
    let context: AudioContext;
    try {
      bytes = decodeBase64(base64);
      context = platform.createAudioContext();
    } catch {
      await playFallback(platform, base64, mime, playback.signal);
      return;
    }
    try {
      const buffer = await decode(context, bytes);
      if (playback.signal.aborted) return;
      if (await playDecoded(context, buffer, playback.signal)) return;
    } catch {
      // Rejected by the decoder: the plain player may still know the format.
    } finally {
      closeQuietly(context);
    }
    if (!playback.signal.aborted) await playFallback(platform, base64, mime, playback.signal);
  } finally {
    if (current === playback) current = null;
  }
}
