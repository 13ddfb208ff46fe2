import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { TOKEN_KEY, USER_KEY } from '../../service/session';
import { tokenExpiringIn } from '../../testing/tokens';
import type { InterviewRecord } from '../../../contract/records/interviews';
import { Conversation } from '../Conversation';
import { RecordsPage } from '../records/RecordsPage';
import { answerKey, type TakeDelivery } from './measure';
import { readTakes, storeTake } from './store';

const take = (text: string, figures: Partial<TakeDelivery> = {}): TakeDelivery => ({
  key: answerKey(text),
  speakingMs: 15000,
  pausesMs: [],
  units: 53,
  fillers: 0,
  fillerWords: {},
  quiet: false,
  ...figures,
});

beforeEach(() => {
  localStorage.setItem(TOKEN_KEY, tokenExpiringIn(3600));
  localStorage.setItem(USER_KEY, JSON.stringify({ id: 7 }));
});
afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
  localStorage.clear();
});

describe('the room', () => {
  it('shows the line under each spoken answer as soon as its take is kept, and none under typed ones', () => {
    const messages = [
      { role: 'assistant', content: '请介绍一个项目' },
      { role: 'user', content: '我负责性能优化' },
      { role: 'user', content: '打字补充一句' },
    ];
    render(<Conversation messages={messages} busy={false} textMode={false} interviewId={31} />);
    expect(document.querySelector('.delivery-line')).toBeNull();
    act(() => storeTake(31, take('我负责性能优化', { pausesMs: [2400], fillers: 2 })));
    const lines = document.querySelectorAll('.delivery-line');
    expect(lines).toHaveLength(1);
    expect(lines[0]).toHaveTextContent('语速 212 字/分 · 停顿 1 次（最长 2.4 秒）· 口头禅 2 次');
    expect(lines[0].closest('.interview-message')).toHaveTextContent('我负责性能优化');
  });
});

describe('the review', () => {
  const record: InterviewRecord = {
    id: 31,
    status: 'completed',
    transcript: [
      { role: 'assistant', content: '请介绍一个项目' },
      { role: 'user', content: '嗯，那个，我负责性能优化' },
      { role: 'assistant', content: '结果如何' },
      { role: 'user', content: '首屏时间降到一点二秒' },
    ],
  };

  function openReview(records: InterviewRecord[]) {
    const props = { jobs: [], resumes: [], questions: [], analyses: [], reviewPlan: [], reload: vi.fn(async () => {}), fail: vi.fn(), go: vi.fn(async () => true) };
    render(<RecordsPage {...props} interviews={records} />);
    fireEvent.click(document.querySelector('.records-entry')!);
    return screen.getByRole('dialog');
  }

  it('analyses the delivery of an interview taken here: averages, pace chart, quoted answers and tips', () => {
    storeTake(31, take('嗯，那个，我负责性能优化', { units: 11, speakingMs: 2000, pausesMs: [1800, 3100], fillers: 2, fillerWords: { 嗯: 1, 那个: 1 } }));
    storeTake(31, take('首屏时间降到一点二秒', { units: 10, speakingMs: 3000 }));
    const dialog = openReview([record]);
    const section = within(dialog).getByText('表达分析').closest('section')!;
    expect(section).toHaveTextContent('平均语速252字/分 · 适中');
    expect(section).toHaveTextContent('停顿2次 · 最长 3.1 秒');
    expect(section).toHaveTextContent('口头禅2次 · 每百字 9.5');
    expect(within(section).getByRole('img', { name: '每次回答的语速' }).querySelectorAll('.delivery-chart-bar')).toHaveLength(2);
    expect(section).toHaveTextContent('停顿和口头禅最多：第 1 次回答（停顿 2 次，最长 3.1 秒；口头禅 2 次）');
    expect(section).toHaveTextContent('口头禅每百字 9.5 次，最常见的是「嗯」和「那个」');
  });

  it('shows no section for an interview without figures', () => {
    const dialog = openReview([record]);
    expect(within(dialog).queryByText('表达分析')).toBeNull();
  });

  it('deleting the interview removes its figures', async () => {
    storeTake(31, take('首屏时间降到一点二秒'));
    vi.stubGlobal('confirm', () => true);
    vi.stubGlobal('fetch', vi.fn(async () => new Response(JSON.stringify({ code: 2000, msg: 'ok', data: null }))));
    const dialog = openReview([record]);
    fireEvent.click(within(dialog).getByRole('button', { name: '删除' }));
    await waitFor(() => expect(readTakes(31)).toEqual([]));
  });
});
