import { describe, expect, it } from 'vitest';
import { deliveryLine, takeDelivery } from './measure';
import { SAMPLE_RATE, voiceActivity } from './voiceActivity';

// Synthetic takes: voiced "syllables" (a 150 Hz voice with harmonics, each rising and falling over
// 200 ms, 50 ms apart) and silences, over white room noise whose level may change during the take.

type Piece = { speech: number } | { silence: number };

interface Synthetic {
  pieces: Piece[];
  /** Level of the voiced syllables, dBFS. */
  speechDb: number;
  /** Room noise, dBFS, from the given second on. */
  noise: Array<{ from: number; db: number }>;
}

const SYLLABLE = 0.2;
const SYLLABLE_GAP = 0.05;
const amplitudeOf = (db: number) => 10 ** (db / 20);

function synthesise({ pieces, speechDb, noise }: Synthetic): Float32Array {
  const seconds = pieces.reduce((sum, piece) => sum + ('speech' in piece ? piece.speech : piece.silence), 0);
  const samples = new Float32Array(Math.round(seconds * SAMPLE_RATE));
  // The voice's RMS over a syllable: harmonics 1/k of a unit sine, shaped by a half-sine envelope.
  const harmonics = [1, 0.5, 0.33, 0.25];
  const rawRms = Math.sqrt(harmonics.reduce((sum, h) => sum + (h * h) / 2, 0) / 2);
  const voice = amplitudeOf(speechDb) / rawRms;
  let at = 0;
  for (const piece of pieces) {
    const start = Math.round(at * SAMPLE_RATE);
    if ('speech' in piece) {
      const length = Math.round(piece.speech * SAMPLE_RATE);
      for (let k = 0; k < length; k += 1) {
        const t = k / SAMPLE_RATE;
        const inSyllable = t % (SYLLABLE + SYLLABLE_GAP);
        if (inSyllable >= SYLLABLE) continue;
        const envelope = Math.sin((Math.PI * inSyllable) / SYLLABLE);
        const wave = harmonics.reduce((sum, h, index) => sum + h * Math.sin(2 * Math.PI * 150 * (index + 1) * t), 0);
        samples[start + k] = voice * envelope * wave;
      }
      at += piece.speech;
    } else {
      at += piece.silence;
    }
  }
  let seed = 2024;
  for (let k = 0; k < samples.length; k += 1) {
    const t = k / SAMPLE_RATE;
    const db = noise.filter((step) => step.from <= t).at(-1)?.db ?? -100;
    seed = (Math.imul(seed, 1103515245) + 12345) >>> 0;
    // Uniform noise of amplitude a has an RMS of a / √3.
    samples[k] += amplitudeOf(db) * Math.sqrt(3) * (seed / 2 ** 31 - 1);
  }
  return samples;
}

// 0.5 s lead-in, 3 s of speech, a 1 s hesitation, 2 s, a 2.5 s pause, 2 s, 0.5 s trailing silence.
const ANSWER: Piece[] = [{ silence: 0.5 }, { speech: 3 }, { silence: 1 }, { speech: 2 }, { silence: 2.5 }, { speech: 2 }, { silence: 0.5 }];
/** Speech plus the hesitation; the last syllable of each stretch ends 50 ms before the stretch does. */
const SPEAKING_MS = 8000;
const TEXT = '我在上一家公司负责前端性能优化，首屏时间从三秒降到了一点二秒，后来又重写了构建流程';

describe('voice activity of synthetic takes', () => {
  it.each([
    ['quiet room', { speechDb: -20, noise: [{ from: 0, db: -70 }] }, { pauses: [2500], quiet: false }],
    ['noisy room, 20 dB under the voice', { speechDb: -20, noise: [{ from: 0, db: -40 }] }, { pauses: [2500], quiet: false }],
    ['noise that rises in the pause and stays', { speechDb: -20, noise: [{ from: 0, db: -70 }, { from: 7, db: -42 }] }, { pauses: [2500], quiet: false }],
    ['noise that rises while speaking and stays', { speechDb: -20, noise: [{ from: 0, db: -70 }, { from: 2, db: -42 }] }, { pauses: [2500], quiet: false }],
    ['noise that stops in the pause', { speechDb: -20, noise: [{ from: 0, db: -42 }, { from: 7.5, db: -70 }] }, { pauses: [2500], quiet: false }],
    ['speech far below the normal level', { speechDb: -45, noise: [{ from: 0, db: -75 }] }, { pauses: [2500], quiet: true }],
  ])('%s: speaking time with the hesitation, the pause, the level', (_, sound, expected) => {
    const voice = voiceActivity(synthesise({ pieces: ANSWER, ...sound }));
    expect(voice.pausesMs).toHaveLength(expected.pauses.length);
    voice.pausesMs.forEach((pause, index) => expect(Math.abs(pause - expected.pauses[index])).toBeLessThanOrEqual(150));
    expect(Math.abs(voice.speakingMs - SPEAKING_MS)).toBeLessThanOrEqual(0.05 * SPEAKING_MS);
    expect(voice.quiet).toBe(expected.quiet);
  });

  it.each([
    ['a voice at -57 dBFS', { speechDb: -57, noise: [{ from: 0, db: -66 }] }],
    ['a voice lost in the room noise', { speechDb: -45, noise: [{ from: 0, db: -45 }] }],
    ['nothing but noise', { speechDb: -100, noise: [{ from: 0, db: -40 }] }],
  ])('%s: flagged quiet, with no pace', (_, sound) => {
    const take = takeDelivery(voiceActivity(synthesise({ pieces: ANSWER, ...sound })), TEXT);
    expect(take.quiet).toBe(true);
    expect(deliveryLine(take)).not.toContain('语速');
    expect(deliveryLine(take).endsWith('音量偏低')).toBe(true);
  });

  it('a normal take has its pace', () => {
    const take = takeDelivery(voiceActivity(synthesise({ pieces: ANSWER, speechDb: -20, noise: [{ from: 0, db: -60 }] })), TEXT);
    expect(deliveryLine(take)).toMatch(/^语速 2\d\d 字\/分 · 停顿 1 次（最长 2\.\d 秒）· 口头禅 0 次$/);
  });
});
