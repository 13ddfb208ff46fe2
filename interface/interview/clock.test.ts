import { describe, expect, it } from 'vitest';
import { clockText } from './clock';

describe('clockText', () => {
  it.each([
    [0, '00:00'],
    [75, '01:15'],
    [3599, '59:59'],
    [3600, '60:00'],
    [5999, '99:59'],
    [6000, '100:00'],
  ])('%d seconds read %s', (elapsed, text) => expect(clockText(elapsed)).toBe(text));
});
