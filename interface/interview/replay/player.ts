// Plays stored answers back, one at a time, through the page's audio output; the position is read
// from the output's own clock, so a view can follow it frame by frame without being told.
import type { RecordId } from '../../../contract/records/common';
import { browserMedia, resumeWithin } from '../voice/mediaDevices';
import { AUDIO_RATE, readAudio } from './audioStore';

export type PlayState = 'playing' | 'paused' | 'stopped';

export interface PlayerState {
  /** The take being played or paused; null when stopped. */
  take: string | null;
  state: PlayState;
  /** Why the last play did not start; empty otherwise. */
  problem: string;
}

export const AUDIO_GONE_TEXT = '这次回答的录音已不在本机，无法播放';
export const CANNOT_PLAY_TEXT = '无法播放录音，请检查系统的声音输出';

const STOPPED: PlayerState = { take: null, state: 'stopped', problem: '' };

/** Samples as the output takes them. */
function floatsOf(samples: Int16Array): Float32Array {
  const out = new Float32Array(samples.length);
  for (let index = 0; index < samples.length; index += 1) out[index] = samples[index] / 32767;
  return out;
}

export class ReplayPlayer {
  private context: AudioContext | null = null;
  private source: AudioBufferSourceNode | null = null;
  private loaded: { take: string; buffer: AudioBuffer } | null = null;
  /** Seconds into the take where the current run started, and the output's time at that moment. */
  private offset = 0;
  private startedAt = 0;
  private current: PlayerState = STOPPED;
  private readonly listeners = new Set<() => void>();
  /** Each play supersedes the ones still loading. */
  private request = 0;

  constructor(private readonly interviewId: RecordId) {}

  subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => {
      this.listeners.delete(listener);
    };
  };

  snapshot = (): PlayerState => this.current;

  private set(next: PlayerState): void {
    this.current = next;
    this.listeners.forEach((listener) => listener());
  }

  /** Where playback is in the take, ms; 0 when stopped. */
  positionMs(): number {
    if (this.current.state === 'stopped' || !this.loaded) return 0;
    const seconds = this.current.state === 'playing' && this.context ? this.offset + this.context.currentTime - this.startedAt : this.offset;
    return Math.min(seconds, this.loaded.buffer.duration) * 1000;
  }

  /** Plays the take from the given point (its start by default), or on from where it was paused. */
  async play(take: string, fromMs?: number): Promise<void> {
    const request = ++this.request;
    const from = fromMs !== undefined ? fromMs / 1000 : this.current.take === take && this.current.state === 'paused' ? this.offset : 0;
    this.halt();
    try {
      this.context ??= browserMedia.createAudioContext();
      const context = this.context;
      if (this.loaded?.take !== take) {
        const samples = await readAudio(this.interviewId, take);
        if (request !== this.request) return;
        if (!samples || samples.length === 0) {
          this.set({ ...STOPPED, problem: AUDIO_GONE_TEXT });
          return;
        }
        const buffer = context.createBuffer(1, samples.length, AUDIO_RATE);
        buffer.getChannelData(0).set(floatsOf(samples));
        this.loaded = { take, buffer };
      }
      if (!(await resumeWithin(context)) || request !== this.request) {
        if (request === this.request) this.set({ ...STOPPED, problem: CANNOT_PLAY_TEXT });
        return;
      }
      const { buffer } = this.loaded;
      const source = context.createBufferSource();
      source.buffer = buffer;
      source.connect(context.destination);
      source.onended = () => {
        if (this.source !== source) return;
        this.source = null;
        this.set(STOPPED);
      };
      this.offset = Math.max(0, Math.min(from, buffer.duration));
      this.startedAt = context.currentTime;
      this.source = source;
      source.start(0, this.offset);
      this.set({ take, state: 'playing', problem: '' });
    } catch {
      if (request === this.request) this.set({ ...STOPPED, problem: CANNOT_PLAY_TEXT });
    }
  }

  pause(): void {
    if (this.current.state !== 'playing' || !this.current.take) return;
    const at = this.positionMs() / 1000;
    this.halt();
    this.offset = at;
    this.set({ take: this.current.take, state: 'paused', problem: '' });
  }

  stop(): void {
    this.request += 1;
    this.halt();
    this.offset = 0;
    this.set(STOPPED);
  }

  /** The review closed: the output is released. */
  dispose(): void {
    this.stop();
    this.loaded = null;
    const context = this.context;
    this.context = null;
    if (context && context.state !== 'closed') void context.close().catch(() => undefined);
  }

  private halt(): void {
    const source = this.source;
    this.source = null;
    if (!source) return;
    source.onended = null;
    try {
      source.stop();
    } catch {
      // Already ended on its own.
    }
    source.disconnect();
  }
}
