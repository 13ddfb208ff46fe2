import { describe, expect, it } from 'vitest';
import { BASE64_PIECE, base64InPieces, base64OfBytes, encodeWav, quantise, resample, wavBase64 } from './wav';

const block = (fill: (index: number) => number, length = 4096) => Float32Array.from({ length }, (_, index) => fill(index));
const blocks = (count: number, fill: (index: number) => number = () => 0) =>
  Array.from({ length: count }, (_, b) => block((index) => fill(b * 4096 + index)));
const samplesOf = (bytes: Uint8Array) => Array.from(new Int16Array(bytes.slice(44).buffer));
const text = (bytes: Uint8Array, from: number) => String.fromCharCode(...bytes.subarray(from, from + 4));

describe('WAV file of a take', () => {
  it('writes the 44-byte header of 16 kHz mono 16-bit PCM', () => {
    const bytes = encodeWav(blocks(1), 16000);
    const view = new DataView(bytes.buffer);
    expect(bytes.length).toBe(44 + 2 * 4096);
    expect(text(bytes, 0)).toBe('RIFF');
    expect(view.getUint32(4, true)).toBe(36 + 2 * 4096);
    expect(text(bytes, 8)).toBe('WAVE');
    expect(text(bytes, 12)).toBe('fmt ');
    expect([view.getUint32(16, true), view.getUint16(20, true), view.getUint16(22, true)]).toEqual([16, 1, 1]);
    expect([view.getUint32(24, true), view.getUint32(28, true)]).toEqual([16000, 32000]);
    expect([view.getUint16(32, true), view.getUint16(34, true)]).toEqual([2, 16]);
    expect(text(bytes, 36)).toBe('data');
    expect(view.getUint32(40, true)).toBe(2 * 4096);
  });

  it.each([
    ['12 blocks at 48,000 Hz', 12, 48000, 16384, 32812],
    ['12 blocks at 44,100 Hz', 12, 44100, 17832, 35708],
    ['2 blocks at 8,000 Hz', 2, 8000, 16384, 32812],
    ['1 block at 16,000 Hz', 1, 16000, 4096, 8236],
  ])('%s give M output samples and the file length', (_, count, rate, m, length) => {
    const bytes = encodeWav(blocks(count), rate);
    expect(bytes.length).toBe(length);
    expect(new DataView(bytes.buffer).getUint32(40, true)).toBe(2 * m);
  });

  it('still writes one silent sample for no audio at all', () => {
    expect(samplesOf(encodeWav([], 48000))).toEqual([0]);
  });
});

describe('resampling to 16 kHz', () => {
  const ramp = (length: number) => Float32Array.from({ length }, (_, index) => index / length);

  it('takes every third sample of a 48,000 Hz capture', () => {
    const x = ramp(12);
    expect(Array.from(resample([x], 48000))).toEqual([x[0], x[3], x[6], x[9]]);
  });

  it('interpolates between samples of an 8,000 Hz capture and holds the last one', () => {
    const x = Float32Array.from([0, 0.5, -0.5, 1]);
    expect(Array.from(resample([x], 8000))).toEqual([0, 0.25, 0.5, 0, -0.5, 0.25, 1, 1]);
  });

  it('interpolates across block boundaries as over one joined sequence', () => {
    const joined = Float32Array.from([0, 0.5, -0.5, 1, 0.25, -1, 0.75]);
    const split = [joined.subarray(0, 2), new Float32Array(0), joined.subarray(2, 3), joined.subarray(3)];
    for (const rate of [8000, 11025, 16000, 22050, 44100]) {
      expect(Array.from(resample(split, rate))).toEqual(Array.from(resample([joined], rate)));
    }
  });

  it('interpolates a 44,100 Hz capture at k · 2.75625', () => {
    const x = Float32Array.from({ length: 4096 }, (_, index) => Math.sin(index / 7));
    const y = resample([x.subarray(0, 1000), x.subarray(1000)], 44100);
    expect(y.length).toBe(Math.floor(4096 / 2.75625));
    for (const k of [0, 1, 2, 3, 100, 1000, y.length - 1]) {
      const p = k * 2.75625;
      const i = Math.floor(p);
      const expected = x[i] + (x[Math.min(i + 1, 4095)] - x[i]) * (p - i);
      expect(y[k]).toBeCloseTo(expected, 6);
    }
  });
});

describe('quantising', () => {
  it.each([
    [0, 0],
    [1, 32767],
    [-1, -32767],
    [1.5, 32767],
    [-2, -32767],
    [0.5, 16383],
    [-0.5, -16383],
    [0.00002, 0],
    [-0.00002, 0],
  ])('%f becomes %i', (sample, value) => {
    expect(quantise(sample)).toBe(value);
  });

  it('clamps samples beyond ±1 in the file', () => {
    expect(samplesOf(encodeWav([Float32Array.from([3, -3, -1, 0.25])], 16000))).toEqual([32767, -32767, -32767, 8191]);
  });
});

describe('Base64 text', () => {
  it.each([0, 1, 2, 3, BASE64_PIECE - 1, BASE64_PIECE, BASE64_PIECE + 1, 2 * BASE64_PIECE + 2, 100001])(
    'is one continuous standard text for %i bytes',
    (length) => {
      const bytes = Uint8Array.from({ length }, (_, index) => (index * 131 + 7) % 256);
      const encoded = base64InPieces(bytes);
      expect(encoded).toBe(Buffer.from(bytes).toString('base64'));
      expect(encoded).not.toMatch(/\s/);
      expect(base64OfBytes(bytes)).toBe(encoded);
    },
  );

  it('carries the encoded WAV file of a take', () => {
    const takes = blocks(3, (index) => Math.sin(index / 10));
    expect(Buffer.from(wavBase64(takes, 48000), 'base64')).toEqual(Buffer.from(encodeWav(takes, 48000)));
  });
});
