import { describe, expect, it } from 'vitest';
import type { ConversationMessage } from '../../../contract/records/training';
import { profileSubstance, recentHistory, resumeBlock } from './smartRules';

describe('resumeBlock', () => {
  it.each([
    ['no resume', undefined, '请先上传或在线创建简历'],
    ['absent profile', { id: 1 }, '在线简历尚未完善，请先补充基础信息和经历内容'],
    ['null profile', { id: 1, parsed_data: null }, '在线简历尚未完善，请先补充基础信息和经历内容'],
    ['empty profile', { id: 1, parsed_data: {} }, '在线简历尚未完善，请先补充基础信息和经历内容'],
    ['a filled profile', { id: 1, parsed_data: { name: '张三', summary: '五年前端开发经验，熟悉 React 与 TypeScript' } }, null],
  ])('%s', (_name, resume, expected) => {
    expect(resumeBlock(resume)).toBe(expected);
  });

  it('counts letters and digits of keys and values, not punctuation', () => {
    // {"ab":"c1"} -> a b c 1
    expect(profileSubstance({ id: 1, parsed_data: { ab: 'c1' } })).toBe(4);
    expect(profileSubstance({ id: 1, parsed_data: { 姓名: '张三' } })).toBe(4);
  });
});

/** A conversation of n messages, questions and answers in turn from a question. */
const conversation = (n: number): ConversationMessage[] =>
  Array.from({ length: n }, (_, i) => ({ role: i % 2 === 0 ? 'user' : 'assistant', content: `m${i}` }));

describe('recentHistory', () => {
  it.each([
    ['an empty conversation', 0, 0, null],
    ['a conversation within the limit, whole', 100, 100, 'm0'],
    ['a long one, its newest 100 messages', 240, 100, 'm140'],
    ['no answer without its question', 101, 99, 'm2'],
  ])('sends %s', (_case, length, sent, first) => {
    const history = recentHistory(conversation(length));
    expect(history).toHaveLength(sent);
    expect(history[0]?.content ?? null).toBe(first);
    if (sent > 0) expect(history.at(-1)?.content).toBe(`m${length - 1}`);
  });
});
