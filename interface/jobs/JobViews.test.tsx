import { afterEach, describe, expect, it, vi } from 'vitest';
import { cleanup, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import type { JobRecord } from '../../contract/records/jobs';
import { JobCard } from './JobCard';
import { JobDetailDialog } from './JobDetailDialog';
import { JobEditorDialog } from './JobEditorDialog';

afterEach(cleanup);

const bare: JobRecord = { id: 3, title: '数据分析师', jd_text: '负责\n数据看板', company: '', salary: '', experience: '', education: '' };

describe('job editor form', () => {
  it('shows both errors at once, then only the one still missing, and sends nothing', async () => {
    const user = userEvent.setup();
    const fetchSpy = vi.spyOn(globalThis, 'fetch');
    render(<JobEditorDialog job={null} onSaved={() => {}} onClose={() => {}} />);

    await user.click(screen.getByRole('button', { name: '保存岗位' }));
    expect(screen.getByText('请输入岗位名称')).toBeInTheDocument();
    expect(screen.getByText('请输入完整岗位 JD')).toBeInTheDocument();
    expect(screen.getByLabelText(/岗位名称/)).toHaveAttribute('aria-invalid', 'true');

    await user.type(screen.getByLabelText(/岗位名称/), '   ');
    await user.type(screen.getByLabelText(/完整岗位 JD/), '负责增长');
    expect(screen.getByText('请输入完整岗位 JD')).toBeInTheDocument();
    await user.click(screen.getByRole('button', { name: '保存岗位' }));
    expect(screen.getByText('请输入岗位名称')).toBeInTheDocument();
    expect(screen.queryByText('请输入完整岗位 JD')).not.toBeInTheDocument();
    expect(fetchSpy).not.toHaveBeenCalled();
    fetchSpy.mockRestore();
  });

  it('asks for a JD before recognition and replaces the shown errors', async () => {
    const user = userEvent.setup();
    render(<JobEditorDialog job={null} onSaved={() => {}} onClose={() => {}} />);
    await user.click(screen.getByRole('button', { name: '保存岗位' }));
    await user.click(screen.getByRole('button', { name: 'AI 智能整理' }));
    expect(screen.getByText('请先粘贴岗位 JD')).toBeInTheDocument();
    expect(screen.queryByText('请输入岗位名称')).not.toBeInTheDocument();
  });

  it('opens an existing job with its values and the edit title', () => {
    const job = { ...bare, salary: '面议14薪', experience: '3–5年' };
    render(<JobEditorDialog job={job} onSaved={() => {}} onClose={() => {}} />);
    expect(screen.getByRole('heading', { name: '编辑目标岗位' })).toBeInTheDocument();
    expect(screen.getByLabelText(/岗位名称/)).toHaveValue('数据分析师');
    expect(screen.getByLabelText('经验要求')).toHaveValue('3–5年');
    const salary = screen.getByLabelText('薪资范围') as HTMLSelectElement;
    expect(within(salary).getAllByRole('option').map((option) => option.textContent)).toEqual([
      '请选择薪资范围', '薪资面议', '10K以下', '10–15K', '15–20K', '20–30K', '30–50K', '50K以上',
    ]);
  });

  it('cancels without saving', async () => {
    const user = userEvent.setup();
    const onClose = vi.fn();
    const onSaved = vi.fn();
    render(<JobEditorDialog job={null} onSaved={onSaved} onClose={onClose} />);
    await user.click(screen.getByRole('button', { name: '取消' }));
    expect(onClose).toHaveBeenCalledOnce();
    expect(onSaved).not.toHaveBeenCalled();
  });
});

describe('job card and detail', () => {
  it('shows the placeholder company and no tags for a bare job', async () => {
    const onOpen = vi.fn();
    render(<JobCard job={bare} onOpen={onOpen} />);
    const card = screen.getByRole('button', { name: /数据分析师/ });
    expect(card).toHaveTextContent('公司待完善');
    expect(card.querySelectorAll('.tag')).toHaveLength(0);
    await userEvent.click(card);
    expect(onOpen).toHaveBeenCalledOnce();
  });

  it('leaves out the description without ai_description and lists nothing without skills', () => {
    render(<JobDetailDialog job={bare} onEdit={() => {}} onClose={() => {}} />);
    const dialog = screen.getByRole('dialog');
    expect(within(dialog).getByText('公司待完善 ·')).toBeInTheDocument();
    expect(within(dialog).queryByText('岗位描述')).not.toBeInTheDocument();
    expect(within(dialog).getByText('技能关键词')).toBeInTheDocument();
    expect(dialog.querySelectorAll('.job-skill-tag')).toHaveLength(0);
    expect(within(dialog).getAllByText('暂无真实分析内容')).toHaveLength(2);
    expect(within(dialog).getByText('展开完整 JD')).toBeInTheDocument();
  });

  it('shows every part of a full job', () => {
    const job: JobRecord = {
      ...bare,
      company: '甲公司',
      salary: '20–30K',
      education: '本科',
      ai_description: '负责业务数据分析',
      responsibilities: ['搭建指标体系'],
      requirements: ['熟悉 SQL'],
      skills: ['SQL', 'Python'],
    };
    render(<JobDetailDialog job={job} onEdit={() => {}} onClose={() => {}} />);
    const dialog = screen.getByRole('dialog');
    expect(within(dialog).getByText('甲公司 · 20–30K · 本科')).toBeInTheDocument();
    expect(within(dialog).getByText('负责业务数据分析')).toBeInTheDocument();
    expect(within(dialog).getByText('搭建指标体系')).toBeInTheDocument();
    expect(within(dialog).getByText('熟悉 SQL')).toBeInTheDocument();
    expect(dialog.querySelectorAll('.job-skill-tag')).toHaveLength(2);
  });
});
