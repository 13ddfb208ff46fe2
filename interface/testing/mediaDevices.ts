import type { MediaPlatform } from '../interview/voice/mediaDevices';

// Microphones, cameras and sound output lie outside this machine's test process: these stand in for
// the page's media facilities and record what was opened and whether it was released.

export class FakeTrack {
  stopped = false;
  constructor(readonly kind: 'audio' | 'video') {}
  stop() {
    this.stopped = true;
  }
}

export class FakeStream {
  readonly tracks: FakeTrack[];
  constructor(kinds: Array<'audio' | 'video'>) {
    this.tracks = kinds.map((kind) => new FakeTrack(kind));
  }
  getTracks() {
    return this.tracks;
  }
  getVideoTracks() {
    return this.tracks.filter((track) => track.kind === 'video');
  }
  get allStopped() {
    return this.tracks.every((track) => track.stopped);
  }
}

class FakeNode {
  readonly connections: unknown[] = [];
  disconnected = false;
  connect<T>(target: T): T {
    this.connections.push(target);
    return target;
  }
  disconnect() {
    this.disconnected = true;
  }
}

export class FakeGain extends FakeNode {
  gain = { value: 1 };
}

export class FakeOscillator extends FakeNode {
  type = 'sine';
  frequency = { value: 440 };
  startedAt: number | null = null;
  stopAt: number | null = null;
  start(at: number) {
    this.startedAt = at;
  }
  stop(at: number) {
    this.stopAt = at;
  }
}

export class FakeAnalyser extends FakeNode {
  fftSize = 2048;
  readings = 0;
  constructor(private readonly level: (reading: number) => number) {
    super();
  }
  getFloatTimeDomainData(target: Float32Array) {
    target.fill(0);
    target[target.length - 1] = -this.level(this.readings);
    this.readings += 1;
  }
}

export class FakeProcessor extends FakeNode {
  onaudioprocess: ((event: { inputBuffer: { getChannelData(channel: number): Float32Array } }) => void) | null = null;
  constructor(
    readonly frames: number,
    readonly inputs: number,
    readonly outputs: number,
  ) {
    super();
  }
  /** The engine hands the same buffer for every block. */
  deliver(buffer: Float32Array) {
    this.onaudioprocess?.({ inputBuffer: { getChannelData: () => buffer } });
  }
}

export class FakeAudioContext {
  state: 'suspended' | 'running' | 'closed' = 'suspended';
  readonly destination = { kind: 'destination' };
  currentTime = 1.5;
  readonly gains: FakeGain[] = [];
  readonly oscillators: FakeOscillator[] = [];
  readonly analysers: FakeAnalyser[] = [];
  readonly processors: FakeProcessor[] = [];
  readonly sources: FakeNode[] = [];
  constructor(
    readonly sampleRate: number,
    private readonly level: (reading: number) => number = () => 0,
  ) {}
  async resume() {
    if (this.state !== 'closed') this.state = 'running';
  }
  async close() {
    this.state = 'closed';
  }
  createGain() {
    const node = new FakeGain();
    this.gains.push(node);
    return node;
  }
  createOscillator() {
    const node = new FakeOscillator();
    this.oscillators.push(node);
    return node;
  }
  createAnalyser() {
    const node = new FakeAnalyser(this.level);
    this.analysers.push(node);
    return node;
  }
  createMediaStreamSource() {
    const node = new FakeNode();
    this.sources.push(node);
    return node;
  }
  createScriptProcessor(frames: number, inputs: number, outputs: number) {
    const node = new FakeProcessor(frames, inputs, outputs);
    this.processors.push(node);
    return node;
  }
}

export interface FakeDevices {
  platform: MediaPlatform;
  requests: MediaStreamConstraints[];
  streams: FakeStream[];
  contexts: FakeAudioContext[];
  waits: number[];
}

export interface FakeDeviceOptions {
  /** Kinds the request answers with; a camera is only part of the stream when asked for and present. */
  camera?: boolean;
  /** Peak magnitude of each level reading. */
  level?: (reading: number) => number;
  sampleRate?: number;
  /** The request fails with this instead. */
  refuse?: unknown;
  kinds?: string[];
}

export function fakeDevices({ camera = true, level = () => 0.2, sampleRate = 48000, refuse, kinds = ['audioinput', 'videoinput'] }: FakeDeviceOptions = {}): FakeDevices {
  const devices: FakeDevices = {
    requests: [],
    streams: [],
    contexts: [],
    waits: [],
    platform: {
      async getUserMedia(constraints) {
        devices.requests.push(constraints);
        if (refuse !== undefined) throw refuse;
        const stream = new FakeStream(constraints.video && camera ? ['audio', 'video'] : ['audio']);
        devices.streams.push(stream);
        return stream as unknown as MediaStream;
      },
      deviceKinds: async () => kinds,
      createAudioContext() {
        const context = new FakeAudioContext(sampleRate, level);
        devices.contexts.push(context);
        return context as unknown as AudioContext;
      },
      async wait(ms) {
        devices.waits.push(ms);
      },
    },
  };
  return devices;
}

export function namedError(name: string, message: string): Error {
  const error = new Error(message);
  error.name = name;
  return error;
}
