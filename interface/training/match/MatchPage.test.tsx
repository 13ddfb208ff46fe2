import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { cleanup, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import type { AnalysisRecord, JobRecord, ResumeRecord } from '../../../contract/records';
import type { PageProps } from '../../shell/pageTypes';
import { MatchPage } from './MatchPage';

afterEach(cleanup);

const jobs: JobRecord[] = [
  { id: 1, title: '前端工程师', company: '知行', jd_text: 'React' },
  { id: 2, title: '数据分析师', company: '岛屿', jd_text: 'SQL' },
];

function resumeWith(filled: number): ResumeRecord {
  const keys = ['name', 'mobile', 'email', 'gender', 'birthdate', 'avatar', 'target_title', 'intended_city', 'expected_salary', 'available_date', 'summary'];
  return { id: 1, parsed_data: Object.fromEntries(keys.slice(0, filled).map((key) => [key, '有'])) };
}

function props(overrides: Partial<PageProps> = {}): PageProps {
  return { jobs, resumes: [], questions: [], interviews: [], analyses: [], reviewPlan: [], reload: vi.fn(async () => {}), fail: vi.fn(), go: vi.fn(async () => true), ...overrides };
}

// Typed input in jsdom is slow on a busy machine; the cases check behaviour, not speed.
describe('match page', { timeout: 30_000 }, () => {
  let confirmSpy: ReturnType<typeof vi.spyOn>;
  beforeEach(() => {
    sessionStorage.clear();
    confirmSpy = vi.spyOn(window, 'confirm');
  });
  afterEach(() => confirmSpy.mockRestore());

  it('refuses below 20% and offers the resume page', async () => {
    const user = userEvent.setup();
    confirmSpy.mockReturnValue(true);
    const go = vi.fn(async () => true);
    render(<MatchPage {...props({ go })} />);
    await user.click(screen.getByRole('button', { name: '新建分析' }));
    expect(confirmSpy).toHaveBeenCalledWith('当前在线简历完成度为 0%，低于 20% 暂时无法进行岗位匹配。是否前往在线编辑简历？');
    expect(go).toHaveBeenCalledWith('resume');
  });

  it('asks again between 20% and 50% and stops when declined', async () => {
    const user = userEvent.setup();
    confirmSpy.mockReturnValue(false);
    const fetchSpy = vi.spyOn(globalThis, 'fetch');
    render(<MatchPage {...props({ resumes: [resumeWith(4)] })} />);
    await user.click(screen.getByRole('button', { name: '新建分析' }));
    expect(confirmSpy).toHaveBeenCalledWith('当前在线简历完成度仅 25%，是否仍要进行岗位匹配分析？');
    expect(fetchSpy).not.toHaveBeenCalled();
    fetchSpy.mockRestore();
  });

  it('shows the other job’s report when the selected job has none', () => {
    sessionStorage.setItem('qurel.selectedJob', '2');
    const analyses: AnalysisRecord[] = [
      { analysis_type: 'resume', job: 2, job_title: '简历' },
      { analysis_type: 'match', job: 1, score: 77, job_title: '前端工程师', result: { jd_coverage: 60, core_keywords: 'React、Vite，TS' } },
    ];
    render(<MatchPage {...props({ analyses })} />);
    expect(screen.getByRole('combobox', { name: '选择岗位' })).toHaveValue('2');
    expect(screen.getByRole('heading', { name: '前端工程师' })).toBeInTheDocument();
    expect(screen.getByText('JD 关键词覆盖率 60%')).toBeInTheDocument();
    expect(['React', 'Vite', 'TS'].every((word) => screen.getByText(word))).toBe(true);
    expect(screen.getAllByText('暂无详细分析')).toHaveLength(3);
    expect(screen.getByText('报告已生成')).toBeInTheDocument();
    expect(screen.getByText('暂无维度数据')).toBeInTheDocument();
  });

  it('shows the empty state without a match analysis', () => {
    render(<MatchPage {...props()} />);
    expect(screen.getByText('还没有匹配分析')).toBeInTheDocument();
    expect(screen.getByText('选择真实岗位和最新简历开始分析')).toBeInTheDocument();
  });

  it.each([
    ['rules', 1],
    ['model', 0],
  ] as const)('marks a report made by %s as an estimate %i times', (engine, marks) => {
    render(<MatchPage {...props({ analyses: [{ analysis_type: 'match', job: 1, score: 64, job_title: '前端工程师', engine, result: {} }] })} />);
    expect(screen.getByText('综合匹配度')).toBeInTheDocument();
    expect(screen.queryAllByRole('button', { name: '离线估算' })).toHaveLength(marks);
  });
});
