import { afterEach, describe, expect, it, vi } from 'vitest';
import { cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import type { InterviewRecord } from '../../../contract/records/interviews';
import { RecordsPage } from './RecordsPage';

const records = (n: number): InterviewRecord[] =>
  Array.from({ length: n }, (_, i) => ({ id: i + 1, job_title: `岗位 ${i + 1}`, status: i % 2 ? 'completed' : 'created', score: 60 + i, duration_seconds: 65 }));

function renderPage(interviews: InterviewRecord[]) {
  const props = { jobs: [], resumes: [], questions: [], analyses: [], reload: vi.fn(async () => {}), fail: vi.fn(), go: vi.fn(async () => true) };
  const view = render(<RecordsPage {...props} interviews={interviews} />);
  return { ...view, rerenderWith: (list: InterviewRecord[]) => view.rerender(<RecordsPage {...props} interviews={list} />) };
}

afterEach(cleanup);

const entries = () => document.querySelectorAll('.records-entry');

describe('RecordsPage', () => {
  it('shows the page before when the only entry of the last page is gone', () => {
    const list = records(17);
    const { rerenderWith } = renderPage(list);
    expect(entries()).toHaveLength(8);
    fireEvent.click(screen.getByRole('button', { name: '下一页' }));
    fireEvent.click(screen.getByRole('button', { name: '下一页' }));
    expect(screen.getByText('第 3 / 3 页')).toBeInTheDocument();
    expect(entries()).toHaveLength(1);

    rerenderWith(list.slice(0, 16));
    expect(screen.getByText('第 2 / 2 页')).toBeInTheDocument();
    expect(entries()).toHaveLength(8);
    expect(entries()[0]).toHaveTextContent('岗位 9');
  });

  it('lists records missing title, score and duration, and hides the pager for one page', () => {
    renderPage([{ id: 'a' }]);
    const entry = entries()[0] as HTMLElement;
    expect(within(entry).getByText('综合面试')).toBeInTheDocument();
    expect(within(entry).getByText('进行中')).toBeInTheDocument();
    expect(entry).toHaveTextContent('0分0秒');
    expect(screen.queryByRole('navigation', { name: '分页' })).toBeNull();
  });

  it('shows the empty panel without interviews', () => {
    renderPage([]);
    expect(screen.getByText('还没有面试记录')).toBeInTheDocument();
    expect(screen.getByText('完成模拟面试后会生成真实复盘')).toBeInTheDocument();
  });

  it('opens a review without dimensions, review or transcript', () => {
    renderPage([{ id: 9, status: 'created' }]);
    fireEvent.click(entries()[0]);
    const dialog = screen.getByRole('dialog');
    expect(within(dialog).getByText('面试复盘')).toBeInTheDocument();
    expect(within(dialog).getByText('正在分析生成数据中')).toBeInTheDocument();
    expect(within(dialog).queryByText('五维能力表现')).toBeNull();
    expect(within(dialog).getAllByText('暂无真实分析内容')).toHaveLength(2);
    expect(within(dialog).getByText('0分0秒 · 0 条对话 · 0 次回答')).toBeInTheDocument();
  });

  it('shows the dimensions of a review with their lines', () => {
    renderPage([
      {
        id: 10,
        status: 'completed',
        score: 82,
        review: { summary: '表达清晰', dimensions: [{ title: '沟通表达', score: 85, analysis: '条理清楚' }], highlights: ['结构完整'], improvements: [] },
        transcript: [
          { role: 'assistant', content: '请介绍一个项目' },
          { role: 'user', content: '我做了性能优化' },
        ],
      },
    ]);
    fireEvent.click(entries()[0]);
    const dialog = screen.getByRole('dialog');
    expect(within(dialog).getByText('五维能力表现')).toBeInTheDocument();
    expect(within(dialog).getByText('沟通表达 · 85')).toBeInTheDocument();
    expect(within(dialog).getByText('条理清楚')).toBeInTheDocument();
    expect(within(dialog).getByText('结构完整')).toBeInTheDocument();
    expect(within(dialog).getByText('我做了性能优化')).toBeInTheDocument();
  });
});
