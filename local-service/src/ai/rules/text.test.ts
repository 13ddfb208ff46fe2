import { describe, expect, it } from 'vitest';
import { estimateTokens } from './text.ts';

describe('estimateTokens', () => {
  it.each([
    ['nothing still costs one', [''], 1],
    ['four Latin characters make one', ['abcd'], 1],
    ['a started group of four counts whole', ['abcde'], 2],
    ['each CJK character is one', ['你好世界'], 4],
    ['mixed text', ['你好abcdefgh'], 4],
    ['characters past the CJK block count as other text', ['ㄅㄆㄇ龥'], 2],
    ['several texts add up', ['你好', 'abcd'], 3],
  ])('%s', (_, texts, tokens) => {
    expect(estimateTokens(...texts)).toBe(tokens);
  });

  it('counts a text of 1.2 million characters', () => {
    expect(estimateTokens('和产品'.repeat(400_000))).toBe(1_200_000);
  });
});
