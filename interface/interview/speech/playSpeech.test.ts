import { afterEach, describe, expect, it, vi } from 'vitest';
import { browserSpeech, playSpeech, SPEECH_GAIN, stopSpeech, type SpeechPlatform } from './playSpeech';

// Sound output lies outside the test process: the decoder, the output and the plain player are
// stand-ins that record what was asked of them.

const WAV_BASE64 = btoa('RIFF----WAVEfmt ');

class FakeSource {
  buffer: unknown = null;
  onended: (() => void) | null = null;
  started = false;
  readonly connections: unknown[] = [];
  connect<T>(target: T): T {
    this.connections.push(target);
    return target;
  }
  start() {
    this.started = true;
  }
}

class FakeOutput {
  state: 'suspended' | 'running' | 'closed' = 'suspended';
  readonly destination = { kind: 'destination' };
  readonly sources: FakeSource[] = [];
  readonly gains: Array<{ gain: { value: number }; connections: unknown[] }> = [];
  decoded: Uint8Array | null = null;
  constructor(
    private readonly accepts: boolean,
    private readonly runs: boolean | 'never' = true,
  ) {}
  decodeAudioData(data: ArrayBuffer) {
    this.decoded = new Uint8Array(data);
    return this.accepts ? Promise.resolve({ duration: 1.2 }) : Promise.reject(new DOMException('Unable to decode audio data', 'EncodingError'));
  }
  resume() {
    // An engine that holds audio back without a user gesture never settles the resume.
    if (this.runs === 'never') return new Promise<void>(() => undefined);
    if (this.runs) this.state = 'running';
    return Promise.resolve();
  }
  async close() {
    this.state = 'closed';
  }
  createBufferSource() {
    const source = new FakeSource();
    this.sources.push(source);
    return source;
  }
  createGain() {
    const connections: unknown[] = [];
    const gain = { gain: { value: 1 }, connections, connect: <T,>(target: T) => (connections.push(target), target) };
    this.gains.push(gain);
    return gain;
  }
}

type PlayerOutcome = 'ends' | 'errors' | 'refused' | 'waits';

class FakePlayer {
  volume = 0.4;
  onended: (() => void) | null = null;
  onerror: (() => void) | null = null;
  paused = false;
  constructor(
    readonly source: string,
    private readonly outcome: PlayerOutcome,
  ) {}
  play() {
    if (this.outcome === 'refused') return Promise.reject(new DOMException('play() failed', 'NotAllowedError'));
    setTimeout(() => (this.outcome === 'ends' ? this.onended?.() : this.outcome === 'errors' ? this.onerror?.() : undefined));
    return Promise.resolve();
  }
  pause() {
    this.paused = true;
  }
  removeAttribute() {}
}

function platform({ autoVoice = true, decoderAccepts = true, outputRuns = true as boolean | 'never', noOutput = false, player = 'ends' as PlayerOutcome } = {}) {
  const outputs: FakeOutput[] = [];
  const players: FakePlayer[] = [];
  const speech: SpeechPlatform = {
    autoVoice: () => autoVoice,
    createAudioContext() {
      if (noOutput) throw new Error('no output');
      const output = new FakeOutput(decoderAccepts, outputRuns);
      outputs.push(output);
      return output as unknown as AudioContext;
    },
    createPlayer(source) {
      const created = new FakePlayer(source, player);
      players.push(created);
      return created as unknown as HTMLAudioElement;
    },
  };
  return { speech, outputs, players };
}

afterEach(() => localStorage.clear());

describe('speech playback', () => {
  it.each([
    ['the preference is off', { audio_base64: WAV_BASE64, audio_mime: 'audio/wav' }, { autoVoice: false }],
    ['the reply has no audio', { audio_base64: '' }, {}],
    ['the reply leaves the audio out', {}, {}],
  ])('plays nothing when %s', async (_, reply, options) => {
    const { speech, outputs, players } = platform(options);
    await playSpeech(reply, speech);
    expect(outputs).toEqual([]);
    expect(players).toEqual([]);
  });

  it('plays the decoded audio once through a gain of 1.75 and completes when it has ended', async () => {
    const { speech, outputs, players } = platform();
    let done = false;
    const playing = playSpeech({ audio_base64: WAV_BASE64, audio_mime: 'audio/wav' }, speech).then(() => (done = true));
    await vi.waitFor(() => expect(outputs[0]?.sources[0]?.started).toBe(true));
    const [output] = outputs;
    expect(Array.from(output.decoded!)).toEqual(Array.from('RIFF----WAVEfmt ', (char) => char.charCodeAt(0)));
    expect(output.sources[0].connections).toEqual([output.gains[0]]);
    expect(output.gains[0]).toMatchObject({ gain: { value: SPEECH_GAIN }, connections: [output.destination] });
    expect(done).toBe(false);
    output.sources[0].onended!();
    await playing;
    expect(output.state).toBe('closed');
    expect(players).toEqual([]);
  });

  it.each([
    ['ends', 'its end'],
    ['errors', 'its error'],
    ['refused', 'a refused start'],
  ] as const)('audio the decoder rejects goes to the plain player at full volume, which completes on %s', async (outcome, _when) => {
    const { speech, outputs, players } = platform({ decoderAccepts: false, player: outcome });
    await playSpeech({ audio_base64: WAV_BASE64, audio_mime: 'audio/ogg' }, speech);
    expect(outputs[0].state).toBe('closed');
    expect(players.map((player) => [player.source, player.volume])).toEqual([[`data:audio/ogg;base64,${WAV_BASE64}`, 1]]);
  });

  it('text that is not Base64 goes to the plain player without an output context', async () => {
    const { speech, outputs, players } = platform({ player: 'errors' });
    await playSpeech({ audio_base64: '%%%' }, speech);
    expect(outputs).toEqual([]);
    expect(players[0].source).toBe('data:audio/mpeg;base64,%%%');
  });

  it('an output that cannot be opened or does not start leaves the plain player', async () => {
    for (const options of [{ noOutput: true }, { outputRuns: false }]) {
      const { speech, outputs, players } = platform(options);
      await playSpeech({ audio_base64: WAV_BASE64 }, speech);
      expect(players).toHaveLength(1);
      expect(outputs.every((output) => output.state === 'closed')).toBe(true);
    }
  });

  it('an output held back for good does not hold the interview: the plain player gets the audio', async () => {
    vi.useFakeTimers();
    try {
      const { speech, outputs, players } = platform({ outputRuns: 'never', player: 'refused' });
      let done = false;
      const playing = playSpeech({ audio_base64: WAV_BASE64, audio_mime: 'audio/wav' }, speech).then(() => (done = true));
      await vi.advanceTimersByTimeAsync(1000);
      expect(done).toBe(false);
      await vi.advanceTimersByTimeAsync(600);
      await playing;
      expect(outputs[0].state).toBe('closed');
      expect(players).toHaveLength(1);
    } finally {
      vi.useRealTimers();
    }
  });

  it('stopping the speech completes its playback and closes its output', async () => {
    const { speech, outputs } = platform();
    const playing = playSpeech({ audio_base64: WAV_BASE64, audio_mime: 'audio/wav' }, speech);
    await vi.waitFor(() => expect(outputs[0]?.sources[0]?.started).toBe(true));
    stopSpeech();
    await playing;
    expect(outputs[0].state).toBe('closed');
  });

  it('reads the automatic voice preference: only "false" switches it off', () => {
    expect(browserSpeech.autoVoice()).toBe(true);
    localStorage.setItem('qurel.autoVoice', 'false');
    expect(browserSpeech.autoVoice()).toBe(false);
    localStorage.setItem('qurel.autoVoice', '0');
    expect(browserSpeech.autoVoice()).toBe(true);
  });
});
