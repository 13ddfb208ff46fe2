import { describe, expect, it } from 'vitest';
import { answerKey, type TakeDelivery } from '../delivery/measure';
import { clock, markText, markTip, takeTimeline, type Mark } from './alignment';

const take = (text: string, segments: Array<[number, number]> | undefined, durationMs?: number): TakeDelivery => ({
  key: answerKey(text),
  speakingMs: 0,
  pausesMs: [],
  units: 0,
  fillers: 0,
  fillerWords: {},
  quiet: false,
  segments,
  durationMs,
});

const shown = (mark: Mark) => (mark.kind === 'pause' ? `${mark.atMs} 停顿 ${mark.lengthMs}` : `${mark.atMs} ${mark.word}`);

describe('a take laid out in time', () => {
  it.each<[string, string, Array<[number, number]>, string[]]>([
    ['gaps of 1.5 s or more are pauses, shorter ones are not', '我负责前端优化', [[0, 2000], [3400, 5000], [7000, 9000]], ['5000 停顿 2000']],
    ['one voiced part shares its time evenly', '我负责前端嗯', [[1000, 4000]], ['3500 嗯']],
    [
      'a punctuation mark near the proportional boundary takes the next clause into the next part',
      '嗯，我们先做了压测。然后然后，我们上线了',
      [[0, 3000], [5000, 8000]],
      ['0 嗯', '3000 停顿 2000', '5000 然后', '5667 然后'],
    ],
    ['a punctuation mark far from the proportional boundary does not move it', '一二三四五六嗯八九十，呃二', [[0, 3000], [4000, 7000]], ['4000 嗯', '6000 呃']],
    ['Latin words and digits are units of their own', 'React 嗯 3 个', [[0, 4000]], ['1000 嗯']],
    ['parts longer in time get more of the text', '一二三四五六七八九嗯', [[0, 9000], [11000, 12000]], ['9000 停顿 2000', '11000 嗯']],
    ['without recognised words only the pauses show', '', [[0, 1000], [3000, 4000]], ['1000 停顿 2000']],
  ])('%s', (_case, text, segments, marks) => {
    expect(takeTimeline(text, take(text, segments))?.marks.map(shown)).toEqual(marks);
  });

  it.each<[string, TakeDelivery['segments']]>([
    ['kept before timelines were', undefined],
    ['no voiced part', []],
    ['parts out of order', [[3000, 4000], [0, 1000]]],
    ['a part that ends before it starts', [[2000, 1000]]],
  ])('figures %s give no timeline', (_case, segments) => {
    expect(takeTimeline('嗯，我负责前端', take('嗯，我负责前端', segments))).toBeNull();
  });

  it('runs to the end of the take, or of its last voiced part when the take length is missing or shorter', () => {
    expect(takeTimeline('好', take('好', [[500, 1500]], 4000))?.durationMs).toBe(4000);
    expect(takeTimeline('好', take('好', [[500, 1500]]))?.durationMs).toBe(1500);
    expect(takeTimeline('好', take('好', [[500, 1500]], 1000))?.durationMs).toBe(1500);
  });
});

describe('marks as text', () => {
  it.each<[Mark, string]>([
    [{ kind: 'pause', atMs: 12500, lengthMs: 2100 }, '00:12 停顿 2.1 秒'],
    [{ kind: 'filler', atMs: 20000, word: '然后' }, '00:20 口头禅「然后」'],
    [{ kind: 'filler', atMs: 65999, word: '嗯' }, '01:05 口头禅「嗯」'],
  ])('%o', (mark, text) => expect(markText(mark)).toBe(text));

  it('says in the tooltip that word times are estimated and pauses measured', () => {
    expect(markTip({ kind: 'filler', atMs: 0, word: '嗯' })).toContain('估算');
    expect(markTip({ kind: 'pause', atMs: 0, lengthMs: 1500 })).toContain('测得');
  });

  it.each([
    [0, '00:00'],
    [59999, '00:59'],
    [180000, '03:00'],
    [-20, '00:00'],
  ])('%i ms is %s', (ms, text) => expect(clock(ms)).toBe(text));
});
