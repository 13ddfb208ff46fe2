import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, describe, expect, it } from 'vitest';
import { resample } from '../voice/wav';
import { paceBand, paceOf, takeDelivery } from './measure';
import { PAUSE_MS, voiceActivity } from './voiceActivity';

// Real Mandarin speech from espeak-ng, with silences of known length put between the sentences.
const SENTENCES = ['我在上一家公司负责前端性能优化', '把首屏时间从三秒降到了一点二秒', '这个项目让我学会了用数据说话', '后来我又带着团队重写了构建流程'];
const SPOKEN_TEXT = SENTENCES.join('，');
const work = mkdtempSync(join(tmpdir(), 'qurel-speech-'));
afterAll(() => rmSync(work, { recursive: true, force: true }));

interface Clip {
  samples: Float32Array;
  rate: number;
}

function readWav(bytes: Buffer): Clip {
  const rate = bytes.readUInt32LE(24);
  let offset = 12;
  while (bytes.toString('latin1', offset, offset + 4) !== 'data') offset += 8 + bytes.readUInt32LE(offset + 4);
  const length = Math.min(bytes.readUInt32LE(offset + 4), bytes.length - offset - 8) / 2;
  const samples = new Float32Array(length);
  for (let index = 0; index < length; index += 1) samples[index] = bytes.readInt16LE(offset + 8 + 2 * index) / 32768;
  return { samples, rate };
}

/** One sentence spoken at the given rate (words per minute), cut to where its sound begins and ends. */
function speak(sentence: string, wordsPerMinute: number): Clip {
  const file = join(work, `${wordsPerMinute}-${SENTENCES.indexOf(sentence)}.wav`);
  execFileSync('espeak-ng', ['-v', 'cmn', '-s', String(wordsPerMinute), '-w', file, sentence]);
  const { samples, rate } = readWav(readFileSync(file));
  const loud = (value: number) => Math.abs(value) > 0.01;
  const first = samples.findIndex(loud);
  const last = samples.length - 1 - [...samples].reverse().findIndex(loud);
  return { samples: samples.slice(first, last + 1), rate };
}

/** A seeded white noise, the same in every run. */
function noise(level: number) {
  let seed = 12345;
  return () => {
    seed = (Math.imul(seed, 1103515245) + 12345) >>> 0;
    return level * (seed / 2 ** 31 - 1);
  };
}

interface Take {
  samples: Float32Array;
  /** The sentences' own length plus the hesitations between them (silences shorter than a pause). */
  speakingSeconds: number;
}

/**
 * Lead-in silence, the sentences with the given silences between them, and a trailing silence; at
 * the speech's own rate and then brought to 16 kHz the way a take is. Noise, when given, fills the silences.
 */
function buildTake(wordsPerMinute: number, gapsSeconds: number[], options: { noiseLevel?: number; gain?: number } = {}): Take {
  const clips = SENTENCES.map((sentence) => speak(sentence, wordsPerMinute));
  const rate = clips[0].rate;
  const gain = options.gain ?? 1;
  const fill = options.noiseLevel ? noise(options.noiseLevel) : () => 0;
  const silence = (seconds: number) => Float32Array.from({ length: Math.round(seconds * rate) }, fill);
  const parts: Float32Array[] = [silence(0.7)];
  clips.forEach((clip, index) => {
    parts.push(clip.samples.map((value) => value * gain));
    parts.push(silence(index < gapsSeconds.length ? gapsSeconds[index] : 0.8));
  });
  const speechSeconds = clips.reduce((sum, clip) => sum + clip.samples.length / rate, 0);
  const hesitations = gapsSeconds.slice(0, clips.length - 1).filter((gap) => gap < PAUSE_MS / 1000);
  return { samples: resample(parts, rate), speakingSeconds: speechSeconds + hesitations.reduce((sum, gap) => sum + gap, 0) };
}

const GAPS = [1.8, 0.9, 2.6];
const PAUSES_MS = [1800, 2600];

describe('a take of real speech', () => {
  it.each([
    ['slow reading', 120, '偏慢'],
    ['fast reading', 450, '偏快'],
  ] as const)('%s: pauses, speaking time and pace band', (_, wordsPerMinute, band) => {
    const take = buildTake(wordsPerMinute, GAPS);
    const voice = voiceActivity(take.samples);
    expect(voice.pausesMs).toHaveLength(PAUSES_MS.length);
    voice.pausesMs.forEach((pause, index) => expect(Math.abs(pause - PAUSES_MS[index])).toBeLessThanOrEqual(150));
    expect(Math.abs(voice.speakingMs / 1000 - take.speakingSeconds) / take.speakingSeconds).toBeLessThanOrEqual(0.1);
    const delivery = takeDelivery(voice, SPOKEN_TEXT);
    expect(paceBand(paceOf(delivery.units, delivery.speakingMs)!)).toBe(band);
    expect(voice.quiet).toBe(false);
  });

  it('noise in the silences is not speech', () => {
    const quiet = voiceActivity(buildTake(175, GAPS).samples);
    // Room noise about 30 dB under the speech.
    const noisy = voiceActivity(buildTake(175, GAPS, { noiseLevel: 0.01 }).samples);
    expect(noisy.pausesMs).toHaveLength(PAUSES_MS.length);
    noisy.pausesMs.forEach((pause, index) => expect(Math.abs(pause - PAUSES_MS[index])).toBeLessThanOrEqual(150));
    expect(Math.abs(noisy.speakingMs - quiet.speakingMs)).toBeLessThanOrEqual(0.05 * quiet.speakingMs);
  });

  it('noise alone is no speech at all', () => {
    const fill = noise(0.05);
    const voice = voiceActivity(Float32Array.from({ length: 16000 * 5 }, fill));
    expect(voice).toMatchObject({ speakingMs: 0, pausesMs: [], quiet: false });
  });

  it('speech far below the normal level is flagged quiet, and still measured', () => {
    const take = buildTake(175, GAPS, { gain: 0.012 });
    const voice = voiceActivity(take.samples);
    expect(voice.quiet).toBe(true);
    expect(voice.pausesMs).toHaveLength(PAUSES_MS.length);
    expect(Math.abs(voice.speakingMs / 1000 - take.speakingSeconds) / take.speakingSeconds).toBeLessThanOrEqual(0.1);
  });
});
