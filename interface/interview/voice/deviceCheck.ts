import { failureText } from '../../service';
import { CAMERA, closeContext, MICROPHONE, resumeWithin, stopTracks, type MediaPlatform } from './mediaDevices';

export const LEVEL_READINGS = 30;
export const LEVEL_INTERVAL_MS = 100;
export const LEVEL_WINDOW = 1024;
export const LEVEL_THRESHOLD = 0.003;
export const TONE_HZ = 660;
export const TONE_GAIN = 0.55;
export const TONE_SECONDS = 0.4;

export const PERMISSION_REFUSED_TEXT = '摄像头或麦克风权限被拒绝，请在系统设置 > 隐私与安全性中允许知行岛访问后，再点击重新申请权限。';
export const SILENT_TEXT = '没有检测到麦克风声音，请在检测期间持续说话后重试';
export const NO_CAMERA_TEXT = '没有检测到可用摄像头';

export type CheckMode = 'voice' | 'video';
export type CheckOutcome = { passed: true; cameraStream: MediaStream | null } | { passed: false; problem: string };

/** The loudest magnitude so far, taking one reading into account. */
export function peakOf(reading: ArrayLike<number>, peak: number): number {
  let loudest = peak;
  for (let index = 0; index < reading.length; index += 1) loudest = Math.max(loudest, Math.abs(reading[index]));
  return loudest;
}

export const heardSomething = (peak: number): boolean => peak >= LEVEL_THRESHOLD;

/** A refused permission reads "denied" in its message or NotAllowed in its name, depending on the engine. */
export function isRefusal(error: unknown): boolean {
  const name = error instanceof Error || error instanceof DOMException ? error.name : '';
  return failureText(error).includes('denied') || name.includes('NotAllowed');
}

class CheckFailure extends Error {}

function playTone(context: AudioContext): void {
  const oscillator = context.createOscillator();
  const gain = context.createGain();
  oscillator.type = 'sine';
  oscillator.frequency.value = TONE_HZ;
  gain.gain.value = TONE_GAIN;
  oscillator.connect(gain).connect(context.destination);
  oscillator.start(context.currentTime);
  oscillator.stop(context.currentTime + TONE_SECONDS);
}

async function listen(context: AudioContext, stream: MediaStream, platform: MediaPlatform): Promise<number> {
  const analyser = context.createAnalyser();
  analyser.fftSize = LEVEL_WINDOW;
  context.createMediaStreamSource(stream).connect(analyser);
  playTone(context);
  const reading = new Float32Array(LEVEL_WINDOW);
  let peak = 0;
  for (let count = 0; count < LEVEL_READINGS; count += 1) {
    analyser.getFloatTimeDomainData(reading);
    peak = peakOf(reading, peak);
    await platform.wait(LEVEL_INTERVAL_MS);
  }
  return peak;
}

/** A device without a camera refuses the whole request; say what is missing instead of the engine's words. */
async function requestFailureText(error: unknown, mode: CheckMode, platform: MediaPlatform): Promise<string> {
  if (isRefusal(error)) return PERMISSION_REFUSED_TEXT;
  const name = error instanceof Error || error instanceof DOMException ? error.name : '';
  if (mode === 'video' && name === 'NotFoundError') {
    const kinds: string[] = await platform.deviceKinds().catch(() => []);
    if (kinds.length > 0 && !kinds.includes('videoinput')) return NO_CAMERA_TEXT;
  }
  return failureText(error);
}

/**
 * Proves the microphone hears the user, plays a short tone and, for video, finds a camera.
 * Everything opened is released before it answers, except a passed video check's stream.
 */
export async function runDeviceCheck(mode: CheckMode, platform: MediaPlatform): Promise<CheckOutcome> {
  let stream: MediaStream | null = null;
  let context: AudioContext | null = null;
  try {
    stream = await platform.getUserMedia(mode === 'video' ? { audio: MICROPHONE, video: CAMERA } : { audio: MICROPHONE });
    context = platform.createAudioContext();
    // A context that stays held back hears nothing, and the level test then says so.
    await resumeWithin(context);
    const peak = await listen(context, stream, platform);
    closeContext(context);
    context = null;
    if (!heardSomething(peak)) throw new CheckFailure(SILENT_TEXT);
    if (mode === 'video') {
      if (stream.getVideoTracks().length === 0) throw new CheckFailure(NO_CAMERA_TEXT);
      return { passed: true, cameraStream: stream };
    }
    stopTracks(stream);
    return { passed: true, cameraStream: null };
  } catch (error) {
    stopTracks(stream);
    closeContext(context);
    const problem = error instanceof CheckFailure ? error.message : await requestFailureText(error, mode, platform);
    return { passed: false, problem };
  }
}
