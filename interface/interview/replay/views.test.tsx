import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { TOKEN_KEY, USER_KEY } from '../../service/session';
import { tokenExpiringIn } from '../../testing/tokens';
import type { InterviewRecord } from '../../../contract/records/interviews';
import { RecordsPage } from '../records/RecordsPage';
import { answerKey, type TakeDelivery } from '../delivery/measure';
import { storeTake } from '../delivery/store';
import { NOT_KEPT_TEXT } from './ReplaySection';

// This test environment has no IndexedDB: no audio is kept, as on a machine whose storage cannot be opened.

const SPOKEN = '嗯，我负责性能优化。然后然后，首屏降到一点二秒';

const take = (text: string, figures: Partial<TakeDelivery> = {}): TakeDelivery => ({
  key: answerKey(text),
  speakingMs: 6000,
  pausesMs: [2000],
  units: 21,
  fillers: 3,
  fillerWords: { 嗯: 1, 然后: 2 },
  quiet: false,
  id: 'take-1',
  segments: [[0, 3000], [5000, 8000]],
  durationMs: 9000,
  ...figures,
});

const record: InterviewRecord = {
  id: 31,
  status: 'completed',
  transcript: [
    { role: 'assistant', content: '请介绍一个项目' },
    { role: 'user', content: SPOKEN },
    { role: 'assistant', content: '结果如何' },
    { role: 'user', content: '打字补充一句' },
  ],
  review: { answer_reviews: [{ question: '请介绍一个项目', score: 58, reason: '“我负责性能优化”缺少细节' }] },
};

beforeEach(() => {
  localStorage.setItem(TOKEN_KEY, tokenExpiringIn(3600));
  localStorage.setItem(USER_KEY, JSON.stringify({ id: 7 }));
});
afterEach(() => {
  cleanup();
  localStorage.clear();
});

function openReview(records: InterviewRecord[]) {
  const props = { jobs: [], resumes: [], questions: [], analyses: [], reviewPlan: [], reload: vi.fn(async () => {}), fail: vi.fn(), go: vi.fn(async () => true) };
  render(<RecordsPage {...props} interviews={records} />);
  fireEvent.click(document.querySelector('.records-entry')!);
  return screen.getByRole('dialog');
}

describe('the replay of spoken answers in the review', () => {
  it('without the audio here shows the timeline from the figures, the pace, score and reason, and says why there is no play button', async () => {
    storeTake(31, take(SPOKEN));
    const dialog = openReview([record]);
    const section = within(dialog).getByText('回答回放').closest('section')!;
    const answers = section.querySelectorAll('.replay-answer');
    expect(answers).toHaveLength(1);
    const answer = answers[0] as HTMLElement;
    expect(answer.querySelector('.replay-answer-head')).toHaveTextContent('第 1 次回答语速 210 字/分 · 适中58 分');
    expect(answer).toHaveTextContent('“我负责性能优化”缺少细节');
    expect(await within(answer).findByText(NOT_KEPT_TEXT)).toBeVisible();
    expect(within(answer).queryByRole('button')).toBeNull();
    const marks = within(answer).getByRole('list', { name: '停顿与口头禅' });
    expect([...marks.querySelectorAll('.replay-chip')].map((chip) => chip.textContent)).toEqual([
      '00:00 口头禅「嗯」',
      '00:03 停顿 2.0 秒',
      '00:05 口头禅「然后」',
      '00:05 口头禅「然后」',
    ]);
    // The speech bars and the pause lie where they were on the 9 s take.
    const track = within(answer).getByRole('group', { name: '回答时间轴' });
    expect([...track.querySelectorAll<HTMLElement>('.replay-speech')].map((bar) => [bar.style.left, bar.style.width])).toEqual([
      ['0%', `${(3000 / 9000) * 100}%`],
      [`${(5000 / 9000) * 100}%`, `${(3000 / 9000) * 100}%`],
    ]);
    expect(track.querySelector<HTMLElement>('.replay-pin-pause')?.style.width).toBe(`${(2000 / 9000) * 100}%`);
  });

  it('shows nothing for takes kept without a timeline, nor for typed answers', () => {
    storeTake(31, take(SPOKEN, { segments: undefined, durationMs: undefined }));
    const dialog = openReview([record]);
    expect(within(dialog).queryByText('回答回放')).toBeNull();
  });
});
