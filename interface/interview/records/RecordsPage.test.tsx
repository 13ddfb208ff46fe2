import { afterEach, describe, expect, it, vi } from 'vitest';
import { cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import type { InterviewRecord } from '../../../contract/records/interviews';
import { RecordsPage } from './RecordsPage';

const records = (n: number): InterviewRecord[] =>
  Array.from({ length: n }, (_, i) => ({ id: i + 1, job_title: `岗位 ${i + 1}`, status: i % 2 ? 'completed' : 'created', score: 60 + i, duration_seconds: 65 }));

function renderPage(interviews: InterviewRecord[]) {
  const props = { jobs: [], resumes: [], questions: [], analyses: [], reviewPlan: [], reload: vi.fn(async () => {}), fail: vi.fn(), go: vi.fn(async () => true) };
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

  it('marks a built-in review and judges each answer under its own heading; a model review carries no mark', () => {
    const review = {
      summary: '有一个具体的回答',
      answer_reviews: [
        { question: '请介绍一个你主导的项目', score: 82, reason: '“首屏时间降低 40%”有行动和结果' },
        { question: '遇到过最难的问题是什么', score: 18, reason: '“不记得了”没有回答问题' },
      ],
    };
    renderPage([
      { id: 11, status: 'completed', job_title: '离线复盘', engine: 'rules', review },
      { id: 12, status: 'completed', job_title: '模型复盘', engine: 'model', review: { summary: '模型的评价' } },
    ]);
    fireEvent.click(entries()[0]);
    let dialog = screen.getByRole('dialog');
    const heading = within(dialog).getByRole('heading', { name: '离线复盘' }).parentElement!;
    expect(within(heading).getByRole('button', { name: '离线估算' })).toHaveAccessibleDescription('未接入 AI 模型，结果由内置规则估算');
    const answers = within(dialog).getByRole('region', { name: '逐题点评' });
    expect(within(answers).getAllByRole('listitem').map((item) => item.textContent)).toEqual([
      '82分第 1 题请介绍一个你主导的项目“首屏时间降低 40%”有行动和结果',
      '18分第 2 题遇到过最难的问题是什么“不记得了”没有回答问题',
    ]);
    fireEvent.click(within(dialog).getByRole('button', { name: '关闭' }));

    fireEvent.click(entries()[1]);
    dialog = screen.getByRole('dialog');
    expect(within(dialog).getByText('模型的评价')).toBeInTheDocument();
    expect(within(dialog).queryByText('离线估算')).toBeNull();
    expect(within(dialog).queryByText('逐题点评')).toBeNull();
  });
});
