import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { cleanup, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import type { JobRecord } from '../../../contract/records/jobs';
import type { PageProps } from '../../shell/pageTypes';
import { SmartAnswerPage } from './SmartAnswerPage';

afterEach(cleanup);

const jobs: JobRecord[] = [
  { id: 1, title: '前端工程师', company: '知行', jd_text: '负责 React 组件库' },
  { id: 2, title: '数据分析师', company: '岛屿', jd_text: '' },
];

function props(overrides: Partial<PageProps> = {}): PageProps {
  return { jobs, resumes: [], questions: [], interviews: [], analyses: [], reviewPlan: [], reload: vi.fn(async () => {}), fail: vi.fn(), go: vi.fn(async () => true), ...overrides };
}

// Typed input in jsdom is slow on a busy machine; the cases check behaviour, not speed.
describe('smart answer page', { timeout: 30_000 }, () => {
  beforeEach(() => sessionStorage.clear());

  it('leaves a deleted job’s preference without a valid job', async () => {
    const user = userEvent.setup();
    sessionStorage.setItem('qurel.selectedJob', '404');
    render(<SmartAnswerPage {...props()} />);
    expect(screen.getByText('暂无 JD 描述')).toBeInTheDocument();
    await user.type(screen.getByPlaceholderText('输入问题，支持连续追问'), '你好');
    expect(screen.getByRole('button', { name: '发送' })).toBeDisabled();
  });

  it('shows a deleted job’s preference as no selection, so the one job left can be picked', async () => {
    const user = userEvent.setup();
    sessionStorage.setItem('qurel.selectedJob', '404');
    render(<SmartAnswerPage {...props({ jobs: [jobs[0]] })} />);
    const select = screen.getByRole('combobox', { name: '选择目标岗位' });
    expect(select).toHaveValue('');
    await user.selectOptions(select, '1');
    expect(select).toHaveValue('1');
    expect(screen.getByText('负责 React 组件库')).toBeInTheDocument();
    expect(sessionStorage.getItem('qurel.selectedJob')).toBe('1');
  });

  it('writes the preference on a choice and shows the JD', async () => {
    const user = userEvent.setup();
    render(<SmartAnswerPage {...props()} />);
    expect(screen.getByText('负责 React 组件库')).toBeInTheDocument();
    await user.selectOptions(screen.getByRole('combobox', { name: '选择目标岗位' }), '2');
    expect(sessionStorage.getItem('qurel.selectedJob')).toBe('2');
    expect(screen.getByText('暂无 JD 描述')).toBeInTheDocument();
  });

  it.each([
    ['without a resume', [], '请先上传或在线创建简历'],
    ['with an empty profile', [{ id: 1, parsed_data: {} }], '在线简历尚未完善，请先补充基础信息和经历内容'],
  ])('blocks sending %s and keeps the input', async (_name, resumes, message) => {
    const user = userEvent.setup();
    const fail = vi.fn();
    render(<SmartAnswerPage {...props({ resumes, fail })} />);
    const input = screen.getByPlaceholderText('输入问题，支持连续追问');
    await user.type(input, '  帮我准备自我介绍  {Enter}');
    expect(fail).toHaveBeenCalledWith(message);
    expect(screen.getByText('开始一段面试回答对话')).toBeInTheDocument();
    expect(input).toHaveValue('  帮我准备自我介绍  ');
  });

  it('inserts a line break with Shift+Enter', async () => {
    const user = userEvent.setup();
    const fail = vi.fn();
    render(<SmartAnswerPage {...props({ fail })} />);
    const input = screen.getByPlaceholderText('输入问题，支持连续追问');
    await user.type(input, '第一行{Shift>}{Enter}{/Shift}第二行');
    expect(input).toHaveValue('第一行\n第二行');
    expect(fail).not.toHaveBeenCalled();
  });
});
