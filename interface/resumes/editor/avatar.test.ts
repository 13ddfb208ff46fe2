import { describe, expect, it } from 'vitest';
import { fittedSize } from './avatar';

describe('fittedSize', () => {
  it.each<[number, number, number, number]>([
    [2048, 1024, 512, 256],
    [1000, 3000, 171, 512],
    [512, 512, 512, 512],
    [300, 200, 300, 200],
    [5000, 3, 512, 1],
  ])('%ix%i fits as %ix%i', (width, height, fittedWidth, fittedHeight) => {
    expect(fittedSize(width, height)).toEqual({ width: fittedWidth, height: fittedHeight });
  });
});
