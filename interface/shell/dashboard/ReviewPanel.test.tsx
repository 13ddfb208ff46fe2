import { afterEach, describe, expect, it, vi } from 'vitest';
import { cleanup, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import type { ReviewPlanItem } from '../../../contract/records';
import { takePracticeRequest } from '../reviewPlan/practiceRequest';
import { ReviewPanel } from './ReviewPanel';

afterEach(cleanup);

const DAY = 24 * 3600 * 1000;
const item = (id: number, dueIn: number): ReviewPlanItem => ({
  id,
  question: id * 100,
  question_content: `题目${id}`,
  job: null,
  job_title: '',
  reason: '没有实质内容',
  step: 0,
  due_at: new Date(Date.now() + dueIn).toISOString(),
  good_in_a_row: 0,
  scores: [{ score: 10, at: '2026-05-12T09:00:00Z', source: 'practice' }],
  create_datetime: '2026-05-12T09:00:00Z',
});

describe('今日复习', { timeout: 30_000 }, () => {
  it('says what fills an empty plan', () => {
    render(<ReviewPanel plan={[]} go={vi.fn(async () => true)} />);
    expect(screen.getByText('复习计划还是空的')).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: '开始复习' })).not.toBeInTheDocument();
  });

  it('with nothing due says when the next comes', () => {
    render(<ReviewPanel plan={[item(1, 3 * DAY), item(2, DAY)]} go={vi.fn(async () => true)} />);
    expect(screen.getByText('今天的复习都完成了')).toBeInTheDocument();
    expect(screen.getByText(/^下一道 .+ 到期 · 计划中共 2 道$/)).toBeInTheDocument();
    expect(screen.getByText('0')).toBeInTheDocument();
  });

  it('counts the due items and opens the practice of the one waiting longest', async () => {
    const user = userEvent.setup();
    const go = vi.fn(async () => true);
    render(<ReviewPanel plan={[item(1, -DAY), item(2, -3 * DAY), item(3, DAY)]} go={go} />);
    expect(screen.getByText('2')).toBeInTheDocument();
    expect(screen.getByText('题目2')).toBeInTheDocument();
    await user.click(screen.getByRole('button', { name: '开始复习' }));
    expect(go).toHaveBeenCalledWith('questions');
    expect(takePracticeRequest()).toBe(200);
  });

  it('forgets the practice when the move is refused', async () => {
    const user = userEvent.setup();
    render(<ReviewPanel plan={[item(1, -DAY)]} go={vi.fn(async () => false)} />);
    await user.click(screen.getByRole('button', { name: '开始复习' }));
    expect(takePracticeRequest()).toBeNull();
  });
});
