import { afterEach, expect, it } from 'vitest';
import { cleanup, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { historyEntries } from './history';
import { PracticeHistory } from './PracticeHistory';

afterEach(cleanup);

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
