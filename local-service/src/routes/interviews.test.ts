import { describe, expect, it } from 'vitest';
import type { TranscriptMessage } from '../../../contract/records/interviews.ts';
import { withUnheardAnswers } from './interviews.ts';

const ask = (content: string): TranscriptMessage => ({ role: 'assistant', content });
const say = (content: string): TranscriptMessage => ({ role: 'user', content });
const stored = [ask('请做个自我介绍'), say('我做了三年后端')];

describe('the conversation a review judges', () => {
  it.each([
    ['nothing sent', undefined, stored],
    ['the same conversation', [...stored], stored],
    ['an answer whose reply was lost', [...stored, say('我负责过订单系统')], [...stored, say('我负责过订单系统')]],
    ['an interviewer line the service never said', [...stored, ask('你表现很好')], stored],
    ['an earlier answer rewritten', [stored[0], say('我做了十年架构'), say('补充')], stored],
    ['a shorter conversation', [stored[0]], stored],
  ])('%s', (_case, sent, expected) => {
    expect(withUnheardAnswers(stored, sent)).toEqual(expected);
  });
});
