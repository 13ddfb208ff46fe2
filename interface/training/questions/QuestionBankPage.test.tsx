import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { cleanup, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import type { JobRecord, QuestionRecord, ReviewPlanItem } from '../../../contract/records';
import type { PageProps } from '../../shell/pageTypes';
import { requestPractice } from '../../shell/reviewPlan/practiceRequest';
import { QuestionBankPage } from './QuestionBankPage';

afterEach(cleanup);

const jobs: JobRecord[] = [
  { id: 1, title: '前端工程师', jd_text: 'React' },
  { id: 2, title: '后端工程师', jd_text: 'Go' },
];

function questions(count: number, fields: Partial<QuestionRecord> = {}): QuestionRecord[] {
  return Array.from({ length: count }, (_, i) => ({ id: i + 1, job: 1, content: `题目${i + 1}`, ...fields }));
}

function props(overrides: Partial<PageProps> = {}): PageProps {
  return {
    jobs,
    resumes: [],
    questions: [],
    interviews: [],
    analyses: [],
    reviewPlan: [],
    reload: vi.fn(async () => {}),
    fail: vi.fn(),
    go: vi.fn(async () => true),
    ...overrides,
  };
}

const pageText = () => screen.getByText(/^第 \d+ \/ \d+ 页$/).textContent;

// Typed input in jsdom is slow on a busy machine; the cases check behaviour, not speed.
describe('question bank page', { timeout: 30_000 }, () => {
  beforeEach(() => sessionStorage.clear());

  it('lists the first job’s questions, offers 全部岗位 only without jobs and numbers rows across pages', async () => {
    const user = userEvent.setup();
    render(<QuestionBankPage {...props({ questions: [...questions(17), { id: 99, job: null, content: '通用题' }] })} />);
    const jobSelect = screen.getByRole('combobox', { name: '所属岗位' });
    expect(jobSelect).toHaveValue('1');
    expect(within(jobSelect).getByRole('option', { name: '全部岗位' })).toBeDisabled();
    expect(screen.getByText('共 17 道')).toBeInTheDocument();
    expect(screen.queryByText('通用题')).not.toBeInTheDocument();
    await user.click(screen.getByRole('button', { name: '下一页' }));
    await user.click(screen.getByRole('button', { name: '下一页' }));
    expect(pageText()).toBe('第 3 / 3 页');
    expect(screen.getByText('17')).toBeInTheDocument();
    expect(screen.getAllByRole('listitem')).toHaveLength(1);

    await user.selectOptions(screen.getByRole('combobox', { name: '排序方式' }), 'old');
    expect(pageText()).toBe('第 1 / 3 页');
  });

  it('shows the row line with the favourite mark, importance and practice count', () => {
    render(<QuestionBankPage {...props({ questions: questions(1, { is_favorite: true, importance: 3, practice_count: 4 }) })} />);
    expect(screen.getByText('★ 已收藏 · 非常重要 · 已练习 4 次')).toBeInTheDocument();
  });

  describe('with a review plan', () => {
    const DAY = 24 * 3600 * 1000;
    const planItem = (question: number, dueIn: number, fields: Partial<ReviewPlanItem> = {}): ReviewPlanItem => ({
      id: question * 10,
      question,
      question_content: `题目${question}`,
      job: 2,
      job_title: '后端工程师',
      reason: '中等：没有讲到结果',
      step: 1,
      due_at: new Date(Date.now() + dueIn).toISOString(),
      good_in_a_row: 1,
      scores: [{ score: 30, at: '2026-05-12T09:00:00Z', source: 'interview' }, { score: 70, at: '2026-05-13T09:00:00Z', source: 'practice' }],
      create_datetime: '2026-05-12T09:00:00Z',
      ...fields,
    });
    const bank = [...questions(3), { id: 4, job: 1, content: '题目4', source: 'interview' as const }];

    it('filters 待复习 to the due questions and marks them and the interview’s question in their rows', async () => {
      const user = userEvent.setup();
      render(<QuestionBankPage {...props({ questions: bank, reviewPlan: [planItem(2, -DAY), planItem(4, -1), planItem(3, DAY)] })} />);
      expect(screen.getAllByText('待复习', { selector: '.question-tag' })).toHaveLength(2);
      expect(screen.getByText('来自模拟面试')).toBeInTheDocument();
      await user.selectOptions(screen.getByRole('combobox', { name: '题目筛选' }), 'review');
      expect(screen.getByText('共 2 道')).toBeInTheDocument();
      expect(screen.getAllByRole('listitem').map((row) => within(row).getByRole('button').querySelector('strong')?.textContent)).toEqual(['题目2', '题目4']);
    });

    it('opens the practice asked for from elsewhere, with its job selected and its place in the plan', () => {
      const asked = { id: 7, job: 2, content: '讲讲你做过的缓存设计', category: 'frequent' };
      requestPractice(7);
      render(<QuestionBankPage {...props({ questions: [...bank, asked], reviewPlan: [planItem(7, 2 * DAY)] })} />);
      const dialog = screen.getByRole('dialog');
      expect(within(dialog).getByRole('heading', { name: '讲讲你做过的缓存设计' })).toBeInTheDocument();
      expect(screen.getByRole('combobox', { name: '所属岗位' })).toHaveValue('2');
      expect(within(dialog).getByText('第 2 / 5 轮 · 间隔 3 天')).toBeInTheDocument();
      expect(within(dialog).getByText('1 次，再答好 1 次移出计划')).toBeInTheDocument();
      expect(within(dialog).getByText('薄弱原因：中等：没有讲到结果')).toBeInTheDocument();
      expect(within(dialog).getByText('得分趋势')).toBeInTheDocument();
      expect(within(dialog).getByText('最近 2 次')).toBeInTheDocument();
      expect(within(dialog).getByRole('button', { name: '移出复习计划' })).toBeEnabled();
    });

    it('opens nothing for a request of a question it does not hold, and no practice without a request', () => {
      requestPractice(404);
      const { unmount } = render(<QuestionBankPage {...props({ questions: bank })} />);
      expect(screen.queryByRole('dialog')).not.toBeInTheDocument();
      unmount();
      render(<QuestionBankPage {...props({ questions: [...bank, { id: 404, job: 1, content: '晚到的题' }] })} />);
      expect(screen.queryByRole('dialog')).not.toBeInTheDocument();
    });
  });

  it('falls back to the last page when a reload shrinks the list', async () => {
    const user = userEvent.setup();
    const favourites = questions(9, { is_favorite: true });
    const { rerender } = render(<QuestionBankPage {...props({ questions: favourites })} />);
    await user.selectOptions(screen.getByRole('combobox', { name: '题目筛选' }), 'favorite');
    await user.click(screen.getByRole('button', { name: '下一页' }));
    expect(screen.getByText('09')).toBeInTheDocument();
    rerender(<QuestionBankPage {...props({ questions: favourites.map((q) => (q.id === 9 ? { ...q, is_favorite: false } : q)) })} />);
    expect(screen.queryByText(/^第 \d+ \/ \d+ 页$/)).not.toBeInTheDocument();
    expect(screen.getByText('08')).toBeInTheDocument();
    expect(screen.getByText('共 8 道')).toBeInTheDocument();
  });

  it('shows the empty state and asks for a job before generating when the user has none', async () => {
    const user = userEvent.setup();
    const fail = vi.fn();
    render(<QuestionBankPage {...props({ jobs: [], fail, questions: [{ id: 5, job: null, content: '通用题' }] })} />);
    expect(screen.getByText('通用题')).toBeInTheDocument();
    await user.selectOptions(screen.getByRole('combobox', { name: '题目筛选' }), '3');
    expect(screen.getByText('没有符合条件的题目')).toBeInTheDocument();
    await user.click(screen.getByRole('button', { name: 'AI 生成' }));
    expect(fail).toHaveBeenCalledWith('请先选择目标岗位');
  });

  it('refuses a blank new question inside the dialog, which stays open', async () => {
    const user = userEvent.setup();
    const fail = vi.fn();
    render(<QuestionBankPage {...props({ fail })} />);
    await user.click(screen.getByRole('button', { name: '自己出题' }));
    const dialog = screen.getByRole('dialog');
    expect(within(dialog).getByRole('combobox', { name: '所属岗位' })).toHaveValue('1');
    await user.type(within(dialog).getByPlaceholderText('请输入你想练习的面试题'), '   ');
    await user.click(within(dialog).getByRole('button', { name: '保存题目' }));
    expect(within(dialog).getByRole('alert')).toHaveTextContent('请填写面试题目');
    expect(fail).not.toHaveBeenCalled();
    expect(screen.getByRole('dialog')).toBeInTheDocument();
  });

  it('marks the questions the built-in engine wrote, and no other, inside their rows', () => {
    render(<QuestionBankPage {...props({ questions: [{ id: 1, job: 1, content: '规则题', engine: 'rules' }, { id: 2, job: 1, content: '模型题', engine: 'model' }, { id: 3, job: 1, content: '自己的题' }] })} />);
    const marked = (content: string) => within(screen.getByText(content).closest('li')!).queryByText('离线估算');
    expect(['规则题', '模型题', '自己的题'].map((content) => marked(content) !== null)).toEqual([true, false, false]);
    expect(within(screen.getByText('规则题').closest('li')!).getAllByRole('button')).toHaveLength(1);
    expect(marked('规则题')).toHaveAccessibleDescription('未接入 AI 模型，结果由内置规则估算');
  });
});
