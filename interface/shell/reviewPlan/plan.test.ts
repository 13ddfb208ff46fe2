import { describe, expect, it } from 'vitest';
import type { ReviewPlanItem } from '../../../contract/records';
import { dueQuestionIds, dueText, goodAnswersLeft, reviewSummary, scoreTrend, stepText } from './plan';
import { requestPractice, takePracticeRequest } from './practiceRequest';

// Local times, so that the calendar words do not depend on the machine's zone.
const at = (day: number, hour: number, minute = 0) => new Date(2026, 4, day, hour, minute).getTime();
const NOW = at(14, 9, 30);

const item = (id: number, dueAt: number | string, fields: Partial<ReviewPlanItem> = {}): ReviewPlanItem => ({
  id,
  question: `q${id}`,
  question_content: `题目${id}`,
  job: 1,
  job_title: '岗位',
  reason: '缺少结果',
  step: 0,
  due_at: typeof dueAt === 'string' ? dueAt : new Date(dueAt).toISOString(),
  good_in_a_row: 0,
  scores: [],
  create_datetime: '2026-05-13T09:30:00.000Z',
  ...fields,
});

describe('what is due by the page clock', () => {
  it.each([
    { name: 'an empty plan', plan: [], expected: { total: 0, due: 0, first: null, next: null } },
    { name: 'due exactly now counts', plan: [item(1, NOW)], expected: { total: 1, due: 1, first: 1, next: null } },
    { name: 'a minute early is not due yet', plan: [item(1, NOW + 60_000)], expected: { total: 1, due: 0, first: null, next: 1 } },
    {
      name: 'the longest waiting comes first, the soonest upcoming next',
      plan: [item(1, at(15, 9)), item(2, at(13, 20)), item(3, at(12, 8)), item(4, at(17, 9)), item(5, at(14, 23))],
      expected: { total: 5, due: 2, first: 3, next: 5 },
    },
    { name: 'an unreadable due time is neither due nor next', plan: [item(1, 'soon')], expected: { total: 1, due: 0, first: null, next: null } },
  ])('$name', ({ plan, expected }) => {
    const summary = reviewSummary(plan, NOW);
    expect({ ...summary, first: summary.first?.id ?? null, next: summary.next?.id ?? null }).toEqual(expected);
  });

  it('names the due questions by the text form of their identifier', () => {
    const plan = [item(1, NOW - 1), item(2, NOW + 1), item(3, NOW, { question: 7 })];
    expect(dueQuestionIds(plan, NOW)).toEqual(new Set(['q1', '7']));
  });
});

describe('texts of an item', () => {
  it.each([
    [at(14, 18, 5), '今天 18:05'],
    [at(15, 9, 30), '明天 09:30'],
    [at(17, 8, 0), '05/17 08:00'],
    [at(13, 9, 0), '05/13 09:00'],
  ])('due %s reads %s', (due, text) => {
    expect(dueText(new Date(due).toISOString(), NOW)).toBe(text);
  });

  it.each([
    [0, '第 1 / 5 轮 · 间隔 1 天'],
    [1, '第 2 / 5 轮 · 间隔 3 天'],
    [4, '第 5 / 5 轮 · 间隔 30 天'],
    [9, '第 5 / 5 轮 · 间隔 30 天'],
    [-1, '第 1 / 5 轮 · 间隔 1 天'],
  ])('step %i reads %s', (step, text) => {
    expect(stepText(item(1, NOW, { step }))).toBe(text);
  });

  it('counts the good answers still needed and draws the scores oldest first', () => {
    expect(goodAnswersLeft(item(1, NOW))).toBe(2);
    expect(goodAnswersLeft(item(1, NOW, { good_in_a_row: 1 }))).toBe(1);
    const scores = [
      { score: 20, at: '2026-05-12T09:00:00Z', source: 'interview' as const },
      { score: 75, at: '2026-05-13T09:00:00Z', source: 'practice' as const },
    ];
    expect(scoreTrend(item(1, NOW, { scores }))).toEqual([20, 75]);
  });
});

describe('a practice asked for from the dashboard', () => {
  it('is taken once', () => {
    expect(takePracticeRequest()).toBeNull();
    requestPractice(12);
    expect(takePracticeRequest()).toBe(12);
    expect(takePracticeRequest()).toBeNull();
  });
});
