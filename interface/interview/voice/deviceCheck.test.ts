import { afterEach, describe, expect, it, vi } from 'vitest';
import { NO_CAMERA_TEXT, PERMISSION_REFUSED_TEXT, SILENT_TEXT, heardSomething, peakOf, runDeviceCheck } from './deviceCheck';
import { browserMedia, NO_MEDIA_TEXT } from './mediaDevices';
import { fakeDevices, namedError } from '../../testing/mediaDevices';

afterEach(() => vi.unstubAllGlobals());

describe('level test', () => {
  it('keeps the loudest magnitude, negative samples included', () => {
    expect(peakOf([0.001, -0.004, 0.002], 0)).toBe(0.004);
    expect(peakOf([0.001], 0.01)).toBe(0.01);
  });

  it.each([
    [0, false],
    [0.0029, false],
    [0.003, true],
    [0.5, true],
  ])('a peak of %f counts as heard: %s', (peak, heard) => {
    expect(heardSomething(peak)).toBe(heard);
  });
});

describe('device check', () => {
  it('voice: asks for the microphone with its processing, plays the tone, reads 30 levels 100 ms apart, then releases all', async () => {
    const devices = fakeDevices();
    expect(await runDeviceCheck('voice', devices.platform)).toEqual({ passed: true, cameraStream: null });
    expect(devices.requests).toEqual([{ audio: { echoCancellation: true, noiseSuppression: true, autoGainControl: true } }]);
    const [context] = devices.contexts;
    expect(context.state).toBe('closed');
    expect(context.analysers[0]).toMatchObject({ fftSize: 1024, readings: 30 });
    expect(devices.waits).toEqual(Array(30).fill(100));
    const [tone] = context.oscillators;
    expect(tone).toMatchObject({ type: 'sine', frequency: { value: 660 }, startedAt: 1.5 });
    expect(tone.stopAt).toBeCloseTo(1.9);
    expect(context.gains[0].gain.value).toBe(0.55);
    expect(context.gains[0].connections).toEqual([context.destination]);
    expect(devices.streams[0].allStopped).toBe(true);
  });

  it('one loud enough reading among the 30 passes', async () => {
    const devices = fakeDevices({ level: (reading) => (reading === 29 ? 0.003 : 0) });
    expect((await runDeviceCheck('voice', devices.platform)).passed).toBe(true);
  });

  it('silence fails and releases the microphone', async () => {
    const devices = fakeDevices({ level: () => 0.0029 });
    expect(await runDeviceCheck('voice', devices.platform)).toEqual({ passed: false, problem: SILENT_TEXT });
    expect(devices.streams[0].allStopped).toBe(true);
    expect(devices.contexts[0].state).toBe('closed');
  });

  it('video: asks for a 1280 × 720 camera facing the user and keeps the stream for the room', async () => {
    const devices = fakeDevices();
    const outcome = await runDeviceCheck('video', devices.platform);
    expect(devices.requests[0].video).toEqual({ width: { ideal: 1280 }, height: { ideal: 720 }, facingMode: 'user' });
    expect(outcome).toEqual({ passed: true, cameraStream: devices.streams[0] });
    expect(devices.streams[0].tracks.some((track) => track.stopped)).toBe(false);
    expect(devices.contexts[0].state).toBe('closed');
  });

  it('video without a camera track fails and stops the stream', async () => {
    const devices = fakeDevices({ camera: false });
    expect(await runDeviceCheck('video', devices.platform)).toEqual({ passed: false, problem: NO_CAMERA_TEXT });
    expect(devices.streams[0].allStopped).toBe(true);
  });

  it.each([
    ['a NotAllowedError', namedError('NotAllowedError', 'Permission dismissed')],
    ['a message with "denied"', namedError('SecurityError', 'Permission denied by system')],
  ])('a refused permission (%s) gives the permission text', async (_, refusal) => {
    const devices = fakeDevices({ refuse: refusal });
    expect(await runDeviceCheck('video', devices.platform)).toEqual({ passed: false, problem: PERMISSION_REFUSED_TEXT });
    expect(devices.contexts).toEqual([]);
  });

  it.each([
    ['without any camera names the camera', ['audioinput', 'audiooutput'], NO_CAMERA_TEXT],
    ['with a camera keeps the engine message', ['audioinput', 'videoinput'], 'Requested device not found'],
  ])('a video request that finds no device %s', async (_, kinds, problem) => {
    const devices = fakeDevices({ refuse: namedError('NotFoundError', 'Requested device not found'), kinds });
    expect(await runDeviceCheck('video', devices.platform)).toEqual({ passed: false, problem });
  });

  it('a context whose start never settles does not hold the check up', async () => {
    vi.useFakeTimers();
    try {
      const devices = fakeDevices();
      const platform = {
        ...devices.platform,
        createAudioContext: () => {
          const context = devices.platform.createAudioContext();
          context.resume = () => new Promise<void>(() => undefined);
          return context;
        },
      };
      const checking = runDeviceCheck('voice', platform);
      await vi.advanceTimersByTimeAsync(1500);
      expect((await checking).passed).toBe(true);
      expect(devices.contexts[0].state).toBe('closed');
    } finally {
      vi.useRealTimers();
    }
  });

  it('a context that cannot start releases the microphone and reports its message', async () => {
    const devices = fakeDevices();
    const platform = {
      ...devices.platform,
      createAudioContext: () => {
        throw new Error('当前运行环境无法打开音频设备');
      },
    };
    expect(await runDeviceCheck('voice', platform)).toEqual({ passed: false, problem: '当前运行环境无法打开音频设备' });
    expect(devices.streams[0].allStopped).toBe(true);
  });
});

describe('media request of the page', () => {
  it('fails with the facility text where the platform has no request at all', async () => {
    vi.stubGlobal('navigator', { ...navigator, mediaDevices: undefined });
    await expect(browserMedia.getUserMedia({ audio: true })).rejects.toThrow(NO_MEDIA_TEXT);
  });

  it('uses the older callback request where only that exists', async () => {
    const stream = { id: 'legacy' };
    const webkitGetUserMedia = vi.fn((_constraints, resolve: (value: unknown) => void) => resolve(stream));
    vi.stubGlobal('navigator', { mediaDevices: undefined, webkitGetUserMedia });
    await expect(browserMedia.getUserMedia({ audio: true })).resolves.toBe(stream);
    expect(webkitGetUserMedia).toHaveBeenCalledWith({ audio: true }, expect.any(Function), expect.any(Function));
  });
});
