import { describe, expect, it } from 'vitest';
import { linear, timeOnHostileText } from '../../testing/hostileText';
import { markdownLine } from './markdownSubset';

describe('markdownLine', () => {
  it.each([
    ['#   标题', { kind: 'heading', level: 1, text: '标题' }],
    ['###\t要点 一', { kind: 'heading', level: 3, text: '要点 一' }],
    ['#### 四级', { kind: 'paragraph', text: '#### 四级' }],
    ['#标题', { kind: 'paragraph', text: '#标题' }],
    ['# 标题\r续', { kind: 'paragraph', text: '# 标题\r续' }],
    ['#\r 标题', { kind: 'heading', level: 1, text: '标题' }],
    ['-    条目', { kind: 'bullet', text: '条目' }],
    ['* 条目\u2028续', { kind: 'paragraph', text: '* 条目\u2028续' }],
    ['12.  第十二', { kind: 'numbered', number: '12.', text: '第十二' }],
    ['12.第十二', { kind: 'paragraph', text: '12.第十二' }],
    ['  ', { kind: 'break' }],
  ])('%j', (line, expected) => {
    expect(markdownLine(line)).toEqual(expected);
  });

  const repeated = (head: string, filler: string, tail: string) => (length: number) => head + filler.repeat(Math.ceil(length / filler.length)).slice(0, length) + tail;
  it.each<[string, (length: number) => string]>([
    ['a heading whose text holds a line break', repeated('# ', ' ', 'a\rb')],
    ['an item whose text holds a line break', repeated('- ', ' ', 'a\u2028b')],
    ['a numbered item whose text holds a line break', repeated('1. ', '\t', 'a\rb')],
    ['a long line of marks', repeated('', '#', ' a')],
    ['a long number', repeated('', '1', '. a\rb')],
  ])('reads %s in time linear in its length, well within a second', (_case, make) => {
    const { slowestMs, cpuMs } = timeOnHostileText(make, markdownLine);
    expect(slowestMs).toBeLessThan(1000);
    expect(cpuMs).toSatisfy(linear);
  });
});
