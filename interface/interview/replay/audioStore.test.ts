import { describe, expect, it } from 'vitest';
import { pcm16 } from './audioStore';
import { quantise } from '../voice/wav';

describe('stored samples', () => {
  it('are the 16-bit values of the WAV file: truncated toward zero, clamped at ±32767', () => {
    const samples = Float32Array.from([0, 0.5, -0.5, 1, -1, 1.5, -2, 0.00002, -0.99999]);
    expect([...pcm16(samples)]).toEqual([0, 16383, -16383, 32767, -32767, 32767, -32767, 0, -32766]);
    expect([...pcm16(samples)]).toEqual([...samples].map(quantise));
  });
});
