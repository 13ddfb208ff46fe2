import { describe, expect, it } from 'vitest';
import type { QuestionRecord } from '../../../contract/records/training';
import { importanceLabel, importanceOf } from './questionKinds';
import { buildVisibleList, rowNumber } from './visibleList';

function q(id: number, fields: Partial<QuestionRecord> = {}): QuestionRecord {
  return { id, content: `题目${id}`, job: 1, ...fields };
}

const ids = (list: ReturnType<typeof buildVisibleList>) => list.rows.map((row) => row.question.id);

describe('job and list filters', () => {
  const questions = [
    q(1, { importance: 3, is_favorite: true }),
    q(2, { importance: undefined }),
    q(3, { job: null, importance: 2 }),
    q(4, { job: '2', importance: 0 }),
  ];

  it.each([
    ['job 1, all', '1', 'all', [1, 2]],
    ['job 2 matched by text form', '2', 'all', [4]],
    ['no job keeps general questions', '', 'all', [1, 2, 3, 4]],
    ['favourites', '', 'favorite', [1]],
    ['非常重要 leaves out a missing importance', '', '3', [1]],
    ['普通 takes missing and zero importance', '', '1', [2, 4]],
    ['重要', '', '2', [3]],
  ] as const)('%s', (_name, job, filter, expected) => {
    expect(ids(buildVisibleList(questions, job, filter, 'new', 1))).toEqual(expected);
  });

  it('counts the filtered total', () => {
    expect(buildVisibleList(questions, '', '1', 'new', 1).total).toBe(2);
  });

  it('待复习 keeps the due questions within the job filter, matched by text form', () => {
    const due = new Set(['1', '3', '4']);
    expect(ids(buildVisibleList(questions, '', 'review', 'new', 1, due))).toEqual([1, 3, 4]);
    expect(ids(buildVisibleList(questions, '1', 'review', 'new', 1, due))).toEqual([1]);
    expect(ids(buildVisibleList(questions, '', 'review', 'new', 1))).toEqual([]);
  });
});

describe('stable sorts', () => {
  const questions = [
    q(1, { importance: 2, create_datetime: '2024-05-02T08:00:00Z' }),
    q(2, { importance: 3, create_datetime: '2024-05-01T08:00:00Z' }),
    q(3, { importance: 2, create_datetime: '2024-05-02T08:00:00Z' }),
    q(4, { create_datetime: '2024-05-03T08:00:00Z' }),
    q(5, { importance: 3, create_datetime: '2024-05-01T08:00:00Z' }),
  ];

  it.each([
    ['newest first, ties in service order', 'new', [4, 1, 3, 2, 5]],
    ['oldest first, ties in service order', 'old', [2, 5, 1, 3, 4]],
    ['importance descending, ties in service order', 'importance', [2, 5, 1, 3, 4]],
  ] as const)('%s', (_name, sort, expected) => {
    expect(ids(buildVisibleList(questions, '', 'all', sort, 1))).toEqual(expected);
  });

  it('keeps unreadable times in place', () => {
    const list = [q(1, { create_datetime: 'kein Datum' }), q(2), q(3, { create_datetime: '' })];
    expect(ids(buildVisibleList(list, '', 'all', 'new', 1))).toEqual([1, 2, 3]);
    expect(ids(buildVisibleList(list, '', 'all', 'old', 1))).toEqual([1, 2, 3]);
  });
});

describe('paging and numbering', () => {
  const seventeen = Array.from({ length: 17 }, (_, i) => q(i + 1));

  it('gives pages of 8, 8 and 1, numbering in the whole list', () => {
    expect(buildVisibleList(seventeen, '', 'all', 'new', 1).rows.map((row) => row.number)).toEqual(['01', '02', '03', '04', '05', '06', '07', '08']);
    expect(buildVisibleList(seventeen, '', 'all', 'new', 2).rows).toHaveLength(8);
    const last = buildVisibleList(seventeen, '', 'all', 'new', 3);
    expect(last.rows.map((row) => row.number)).toEqual(['17']);
  });

  it.each([
    ['a page beyond the last shows the last', 17, 5, 3],
    ['a shrunken list on page 2 shows page 1', 8, 2, 1],
    ['an empty list shows page 1', 0, 4, 1],
    ['a page below 1 shows page 1', 17, 0, 1],
  ])('%s', (_name, count, page, shown) => {
    const list = buildVisibleList(seventeen.slice(0, count), '', 'all', 'new', page);
    expect(list.page).toBe(shown);
    if (count > 0) expect(list.rows.length).toBeGreaterThan(0);
  });

  it('removing the only favourite of page 2 falls back to page 1', () => {
    const before = Array.from({ length: 9 }, (_, i) => q(i + 1, { is_favorite: true }));
    expect(buildVisibleList(before, '', 'favorite', 'new', 2).rows).toHaveLength(1);
    const after = before.map((question, i) => (i === 8 ? { ...question, is_favorite: false } : question));
    const list = buildVisibleList(after, '', 'favorite', 'new', 2);
    expect(list.page).toBe(1);
    expect(list.rows).toHaveLength(8);
  });

  it.each([
    [1, '01'],
    [9, '09'],
    [10, '10'],
    [100, '100'],
  ])('number %i is written %s', (position, text) => {
    expect(rowNumber(position)).toBe(text);
  });
});

describe('importance', () => {
  it.each([
    [3, 3, '非常重要'],
    [2, 2, '重要'],
    [1, 1, '普通'],
    [undefined, 1, '普通'],
    [0, 1, '普通'],
    [7, 7, '普通'],
  ])('importance %s counts as %i with label %s', (value, counted, label) => {
    expect(importanceOf({ importance: value })).toBe(counted);
    expect(importanceLabel(importanceOf({ importance: value }))).toBe(label);
  });
});
