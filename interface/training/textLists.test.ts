import { describe, expect, it } from 'vitest';
import { normaliseTextList } from './textLists';

describe('normaliseTextList', () => {
  it.each([
    ['a list, elements as text', ['React', 7, 'Node'], ['React', '7', 'Node']],
    ['one text with 、 and ，', 'React、TypeScript，Node', ['React', 'TypeScript', 'Node']],
    ['ASCII commas and line feeds, pieces trimmed', ' SQL , Redis\nKafka \n', ['SQL', 'Redis', 'Kafka']],
    ['empty pieces dropped', '、，,\n\n 、', []],
    ['a number', 42, []],
    ['null', null, []],
    ['an object', { a: 1 }, []],
  ])('%s', (_name, value, expected) => {
    expect(normaliseTextList(value)).toEqual(expected);
  });
});
