import { afterEach, beforeEach, expect, it, vi } from 'vitest';
import { cleanup, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { historyEntries } from './history';
import { PracticeHistory } from './PracticeHistory';

// Dates read differently this year and in others: the year is fixed for the test.
beforeEach(() => {
  vi.useFakeTimers({ toFake: ['Date'] });
  vi.setSystemTime(new Date(2026, 11, 16, 9, 0));
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

const attempts = [
  { at: '2026-12-15T10:20:00', answer: '**第二次**回答', score: 78, analysis: { score: 78, summary: '结构清晰', strengths: ['有数据'], suggestions: [] } },
  { at: '2026-12-14T09:05:00', answer: '第一次回答', score: 67, analysis: { score: 67 } },
];

it('lists the attempts newest first and shows a chosen one beside the current answer until chosen again', async () => {
  render(<PracticeHistory entries={historyEntries(attempts)} answer="现在的回答" />);
  const entries = screen.getAllByRole('button');
  expect(entries.map((entry) => entry.textContent)).toEqual(['12/15 10:2078 分 ↑11', '12/14 09:0567 分']);
  expect(screen.queryByRole('region', { name: '当前回答' })).toBeNull();

  await userEvent.click(entries[0]);
  expect(entries[0].getAttribute('aria-pressed')).toBe('true');
  expect(within(screen.getByRole('region', { name: '当前回答' })).getByText('现在的回答')).toBeTruthy();
  const chosen = screen.getByRole('region', { name: '12/15 10:20 的回答' });
  expect(within(chosen).getByText('12/15 10:20 的回答 · 78 分')).toBeTruthy();
  expect(within(chosen).getByText('第二次').tagName).toBe('STRONG');
  expect(within(chosen).getByText('结构清晰')).toBeTruthy();
  expect(within(chosen).getByText('有数据')).toBeTruthy();

  await userEvent.click(entries[1]);
  expect(screen.getByRole('region', { name: '12/14 09:05 的回答' })).toBeTruthy();
  await userEvent.click(entries[1]);
  expect(screen.queryByRole('region', { name: '当前回答' })).toBeNull();
});

it('shows the year of an attempt made in another year, and an attempt without a score as unscored', async () => {
  const older = [
    { at: '2026-01-03T08:00:00', answer: '今年的回答', score: 70, analysis: {} },
    { at: '2025-12-30T21:15:00', answer: '没有评分', score: null, analysis: {} },
    { at: '2025-12-29T20:00:00', answer: '去年的回答', score: 64, analysis: {} },
  ];
  render(<PracticeHistory entries={historyEntries(older)} answer="" />);
  const entries = screen.getAllByRole('button');
  expect(entries.map((entry) => entry.textContent)).toEqual(['01/03 08:0070 分 ↑6', '2025/12/30 21:15未评分', '2025/12/29 20:0064 分']);
  await userEvent.click(entries[1]);
  expect(screen.getByRole('heading', { name: '2025/12/30 21:15 的回答 · 未评分' })).toBeTruthy();
});
