import { describe, expect, it } from 'vitest';
import type { InterviewRecord, TranscriptMessage } from '../../../contract/records/interviews';
import { recordsOfPage, reviewFacts, shownPage, statusText, summaryTiles, entryLine } from './records';

const interviews = (n: number): InterviewRecord[] => Array.from({ length: n }, (_, i) => ({ id: i + 1 }));

describe('records paging', () => {
  it('pages 17 interviews as 8, 8 and 1', () => {
    const list = interviews(17);
    expect([1, 2, 3].map((page) => recordsOfPage(list, page).length)).toEqual([8, 8, 1]);
  });

  it.each([
    ['deleting the only entry of page 3 shows page 2', 3, 16, 2],
    ['a page within range stays', 2, 16, 2],
    ['an empty list shows page 1', 3, 0, 1],
    ['the first page stays', 1, 1, 1],
  ])('%s', (_, page, total, expected) => expect(shownPage(page, total)).toBe(expected));
});

describe('review facts', () => {
  it('counts messages and answers of the transcript', () => {
    const transcript: TranscriptMessage[] = Array.from({ length: 14 }, (_, i) => ({ role: i % 2 ? 'user' : 'assistant', content: `m${i}` }));
    const facts = reviewFacts({ id: 1, transcript, duration_seconds: 725, score: 81, status: 'completed', review: { summary: '不错' } });
    expect(facts).toMatchObject({ messages: 14, answers: 7, score: 81, duration: '12分5秒', headLine: '12分5秒 · 14 条对话 · 7 次回答', summary: '不错' });
  });

  it('reads a record missing review, transcript, score and job title', () => {
    const record: InterviewRecord = { id: 3, status: 'created' };
    expect(reviewFacts(record)).toEqual({
      title: '综合面试',
      score: 0,
      duration: '0分0秒',
      messages: 0,
      answers: 0,
      headLine: '0分0秒 · 0 条对话 · 0 次回答',
      dimensions: [],
      summary: '正在分析生成数据中',
      highlights: [],
      improvements: [],
      answerReviews: [],
      estimated: false,
      transcript: [],
    });
    expect(statusText(record)).toBe('进行中');
    expect(statusText({ id: 4, status: 'completed' })).toBe('已复盘');
    expect(entryLine(record)).toBe(' · 0分0秒');
  });

  it('treats a null review and non-list members as empty', () => {
    const facts = reviewFacts({ id: 5, review: null, transcript: null as unknown as TranscriptMessage[] });
    expect(facts.dimensions).toEqual([]);
    expect(reviewFacts({ id: 6, review: { dimensions: 'x' as never, highlights: undefined } }).dimensions).toEqual([]);
  });
});

describe('summary tiles', () => {
  it('counts interviews, analyses, practised and favourite questions', () => {
    const questions = [
      { id: 1, content: 'a', practice_count: 2, is_favorite: true },
      { id: 2, content: 'b', practice_count: 0 },
      { id: 3, content: 'c', is_favorite: true },
    ];
    expect(summaryTiles(interviews(3), [{ id: 1 }], questions)).toEqual([
      { label: '面试记录', value: 3 },
      { label: '分析记录', value: 1 },
      { label: '练习题目', value: 1 },
      { label: '收藏题目', value: 2 },
    ]);
  });
});
