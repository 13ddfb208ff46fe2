import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { cleanup, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import type { QuestionRecord } from '../../../contract/records/training';
import { writeCachedAnalysis } from './analysisCache';
import { PracticeDialog } from './PracticeDialog';

afterEach(cleanup);

const question: QuestionRecord = { id: 'q-1', content: '请介绍一个你主导的项目', category: 'predicted', importance: 2 };

function open(record: QuestionRecord = question) {
  const reload = vi.fn(async () => {});
  const onClose = vi.fn();
  render(<PracticeDialog question={record} onClose={onClose} reload={reload} />);
  return { reload, onClose };
}

// Typed input in jsdom is slow on a busy machine; the cases check behaviour, not speed.
describe('practice dialog', { timeout: 30_000 }, () => {
  let alertSpy: ReturnType<typeof vi.spyOn>;
  beforeEach(() => {
    localStorage.clear();
    // Without a stored sign-in every call is refused by the request layer before anything is sent.
    alertSpy = vi.spyOn(window, 'alert').mockImplementation(() => {});
  });
  afterEach(() => alertSpy.mockRestore());

  it('starts editing an unanswered question and shows the empty guide text', () => {
    open();
    expect(screen.getByRole('textbox', { name: '我的回答' })).toHaveValue('');
    expect(screen.getByRole('button', { name: '完成编辑' })).toBeInTheDocument();
    expect(screen.getByText('暂无参考思路')).toBeInTheDocument();
    expect(screen.getByText('predicted')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: '☆ 收藏题目' })).toBeInTheDocument();
    expect(screen.getByRole('combobox', { name: '重要程度' })).toHaveValue('2');
  });

  it('enables analysis from 20 characters and saving from the first non-space', async () => {
    const user = userEvent.setup();
    open();
    const box = screen.getByRole('textbox', { name: '我的回答' });
    const analyse = screen.getByRole('button', { name: '分析我的回答' });
    const save = screen.getByRole('button', { name: '保存练习' });
    await user.type(box, '   ');
    expect(save).toBeDisabled();
    expect(analyse).toBeDisabled();
    await user.type(box, '我'.repeat(19));
    expect(analyse).toBeDisabled();
    expect(save).toBeEnabled();
    await user.type(box, '们');
    expect(analyse).toBeEnabled();
  });

  it('shows the cached analysis with "再次分析" and a saved answer in view mode', () => {
    writeCachedAnalysis('q-1', { score: 72, summary: '结构清楚', strengths: ['量化结果'], improved_answer: '**更好**的版本' });
    open({ ...question, user_answer: '我负责了**支付**系统重构，把下单耗时从两秒降到三百毫秒', answer_guide: '- STAR 结构' });
    expect(screen.getByRole('button', { name: '再次分析' })).toBeEnabled();
    expect(screen.getByText('回答分析 · 72 分')).toBeInTheDocument();
    expect(screen.getByText('结构清楚')).toBeInTheDocument();
    expect(screen.getByText('量化结果')).toBeInTheDocument();
    expect(screen.getByText('暂无真实分析内容')).toBeInTheDocument();
    expect(screen.getByText('优化示例')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: '编辑回答' })).toBeInTheDocument();
    expect(screen.getByText('支付').tagName).toBe('STRONG');
    expect(screen.getByText('STAR 结构')).toBeInTheDocument();
  });

  it('reverts a failed importance change and tells why', async () => {
    const user = userEvent.setup();
    const { reload } = open();
    const selector = screen.getByRole('combobox', { name: '重要程度' });
    await user.selectOptions(selector, '3');
    await vi.waitFor(() => expect(alertSpy).toHaveBeenCalledWith('登录状态已过期，请重新登录'));
    expect(selector).toHaveValue('2');
    expect(reload).not.toHaveBeenCalled();
  });

  it('keeps the typed answer when the model answer fails', async () => {
    const user = userEvent.setup();
    open();
    await user.type(screen.getByRole('textbox', { name: '我的回答' }), '我的草稿');
    await user.click(screen.getByRole('button', { name: 'AI 回答' }));
    await vi.waitFor(() => expect(alertSpy).toHaveBeenCalledWith('登录状态已过期，请重新登录'));
    expect(screen.getByRole('textbox', { name: '我的回答' })).toHaveValue('我的草稿');
    expect(screen.getByRole('button', { name: 'AI 回答' })).toBeEnabled();
  });

  it.each([
    ['rules', 2],
    ['model', 0],
  ] as const)('marks a generated question and its analysis made by %s as estimates %i times', (engine, marks) => {
    writeCachedAnalysis('q-1', { score: 35, summary: '缺少结果', engine });
    open({ ...question, engine, user_answer: '我负责了支付系统重构，把下单耗时从两秒降到三百毫秒' });
    expect(screen.getByText('缺少结果')).toBeInTheDocument();
    expect(screen.getByText('回答分析 · 35 分')).toBeInTheDocument();
    expect(screen.queryAllByRole('button', { name: '离线估算' })).toHaveLength(marks);
  });
});
