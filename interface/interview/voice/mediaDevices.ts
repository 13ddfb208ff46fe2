export const NO_MEDIA_TEXT = '当前桌面运行环境未提供媒体设备接口，请使用最新开发构建并在系统设置中允许权限';
export const NO_AUDIO_TEXT = '当前运行环境无法打开音频设备';

export const MICROPHONE: MediaTrackConstraints = { echoCancellation: true, noiseSuppression: true, autoGainControl: true };
export const CAMERA: MediaTrackConstraints = { width: { ideal: 1280 }, height: { ideal: 720 }, facingMode: 'user' };

/** The page facilities the check and the takes use; tests hand in their own devices. */
export interface MediaPlatform {
  getUserMedia(constraints: MediaStreamConstraints): Promise<MediaStream>;
  /** Kinds of the devices present ("audioinput", "videoinput", …); empty when unknown. */
  deviceKinds(): Promise<string[]>;
  createAudioContext(): AudioContext;
  wait(ms: number): Promise<void>;
}

type LegacyGetUserMedia = (
  constraints: MediaStreamConstraints,
  resolve: (stream: MediaStream) => void,
  reject: (error: unknown) => void,
) => void;

/** The standard request, else the older callback form, else a failure naming the missing facility. */
function requestMedia(constraints: MediaStreamConstraints): Promise<MediaStream> {
  const devices = navigator.mediaDevices;
  if (devices && typeof devices.getUserMedia === 'function') return devices.getUserMedia(constraints);
  const legacy = navigator as Navigator & { getUserMedia?: LegacyGetUserMedia; webkitGetUserMedia?: LegacyGetUserMedia };
  const older = legacy.getUserMedia ?? legacy.webkitGetUserMedia;
  if (typeof older === 'function') return new Promise((resolve, reject) => older.call(navigator, constraints, resolve, reject));
  return Promise.reject(new Error(NO_MEDIA_TEXT));
}

export const browserMedia: MediaPlatform = {
  getUserMedia: requestMedia,
  async deviceKinds() {
    const devices = navigator.mediaDevices;
    if (!devices || typeof devices.enumerateDevices !== 'function') return [];
    return (await devices.enumerateDevices()).map((device) => device.kind);
  },
  createAudioContext() {
    const scope = window as Window & { webkitAudioContext?: typeof AudioContext };
    const Context = window.AudioContext ?? scope.webkitAudioContext;
    if (!Context) throw new Error(NO_AUDIO_TEXT);
    return new Context();
  },
  wait: (ms) => new Promise((resolve) => setTimeout(resolve, ms)),
};

/** How long a context may take to start before it counts as held back. */
export const RESUME_WAIT_MS = 1500;

/**
 * Starts the context; answers whether it runs. Engines that hold audio back (no user gesture, no
 * output) leave the resume pending for good, so it is not awaited past the wait.
 */
export async function resumeWithin(context: AudioContext, ms = RESUME_WAIT_MS): Promise<boolean> {
  let timer: ReturnType<typeof setTimeout> | undefined;
  await Promise.race([context.resume().catch(() => undefined), new Promise<void>((resolve) => (timer = setTimeout(resolve, ms)))]);
  clearTimeout(timer);
  return context.state === 'running';
}

export function stopTracks(stream: MediaStream | null | undefined): void {
  stream?.getTracks().forEach((track) => track.stop());
}

export function closeContext(context: AudioContext | null | undefined): void {
  if (context && context.state !== 'closed') void context.close().catch(() => undefined);
}
