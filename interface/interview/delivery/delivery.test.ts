import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { configureServiceBaseUrl, USER_KEY } from '../../service';
import type { TranscriptMessage } from '../../../contract/records/interviews';
import { measuredAnswers, summarise } from './answers';
import { answerKey, deliveryLine, paceBand, paceOf, type TakeDelivery } from './measure';
import { adoptUnservedTakes, forgetInterview, forgetUser, KEPT_INTERVIEWS, readTakes, storeTake } from './store';

const take = (text: string, figures: Partial<TakeDelivery> = {}): TakeDelivery => ({
  key: answerKey(text),
  speakingMs: 60000,
  pausesMs: [],
  units: 212,
  fillers: 0,
  fillerWords: {},
  quiet: false,
  ...figures,
});

const signIn = (user: Record<string, unknown>) => localStorage.setItem(USER_KEY, JSON.stringify(user));

const LOCAL = 'http://127.0.0.1:8780/api/app/';
const TEAM = 'https://team.example.com/api/app/';
function useService(url: string) {
  window.__QUREL_SERVICE_BASE_URL__ = url;
  configureServiceBaseUrl(true);
}
const here = (user: number, interview?: number) =>
  `qurel.delivery.${encodeURIComponent(LOCAL)}:${user}${interview === undefined ? '' : `:${interview}`}`;

beforeEach(() => {
  useService(LOCAL);
  signIn({ id: 7, mobile: '13800000000' });
});
afterEach(() => {
  localStorage.clear();
  delete window.__QUREL_SERVICE_BASE_URL__;
});

describe('pace', () => {
  it.each([
    [179, '偏慢'],
    [180, '适中'],
    [260, '适中'],
    [261, '偏快'],
  ] as const)('%i 字/分 is %s', (pace, band) => expect(paceBand(pace)).toBe(band));

  it('needs a second of speech and some text', () => {
    expect(paceOf(10, 999)).toBeNull();
    expect(paceOf(0, 5000)).toBeNull();
    expect(paceOf(53, 15000)).toBe(212);
  });

  it.each([
    [50, 60000, null],
    [60, 60000, 60],
    [500, 60000, 500],
    [501, 60000, null],
    // 57 characters heard in 2.7 s of a take at -57 dBFS.
    [57, 2720, null],
  ])('%i units in %i ms: only a pace someone can speak is shown', (units, speakingMs, pace) => expect(paceOf(units, speakingMs)).toBe(pace));
});

describe('the line under an answer', () => {
  it.each([
    ['pauses and fillers', { pausesMs: [1600, 2400], fillers: 2 }, '语速 212 字/分 · 停顿 2 次（最长 2.4 秒）· 口头禅 2 次'],
    ['no pause', {}, '语速 212 字/分 · 停顿 0 次 · 口头禅 0 次'],
    ['too short for a pace', { speakingMs: 600, units: 3 }, '停顿 0 次 · 口头禅 0 次'],
    ['quiet, so no pace', { quiet: true, pausesMs: [1500] }, '停顿 1 次（最长 1.5 秒）· 口头禅 0 次 · 音量偏低'],
    ['an impossible pace', { units: 57, speakingMs: 2720 }, '停顿 0 次 · 口头禅 0 次'],
  ])('%s', (_, figures, line) => expect(deliveryLine(take('回答', figures))).toBe(line));
});

describe('answers matched to their takes', () => {
  const conversation: TranscriptMessage[] = [
    { role: 'assistant', content: '请介绍一下你自己' },
    { role: 'user', content: '我是前端工程师' },
    { role: 'assistant', content: '说一个项目' },
    { role: 'user', content: '这是打字的回答' },
    { role: 'assistant', content: '还有吗' },
    { role: 'user', content: '  我做过性能优化 ' },
  ];

  it('a cleared take matches nothing, a typed answer has no figures, the confirmed text is trimmed', () => {
    const takes = [take('我是前端工程师', { fillers: 1 }), take('说错了的一段'), take('我做过性能优化', { fillers: 3 })];
    const found = measuredAnswers(conversation, takes);
    expect([...found.keys()]).toEqual([1, 5]);
    expect(found.get(1)).toMatchObject({ number: 1, take: { fillers: 1 } });
    expect(found.get(5)).toMatchObject({ number: 3, take: { fillers: 3 } });
  });

  it('the same words answered twice are two takes, in order', () => {
    const twice: TranscriptMessage[] = [
      { role: 'user', content: '不清楚' },
      { role: 'user', content: '不清楚' },
    ];
    const found = measuredAnswers(twice, [take('不清楚', { fillers: 1 }), take('不清楚', { fillers: 2 })]);
    expect([found.get(0)?.take.fillers, found.get(1)?.take.fillers]).toEqual([1, 2]);
  });
});

describe('the interview summary', () => {
  const answer = (number: number, text: string, figures: Partial<TakeDelivery>) => ({ number, text, take: take(text, figures) });

  it('averages pace over all speaking time and quotes the answers with most pauses and fillers', () => {
    const summary = summarise([
      answer(1, '第一段回答', { units: 300, speakingMs: 60000, pausesMs: [1500], fillers: 1 }),
      answer(2, '第二段回答，嗯，那个', { units: 100, speakingMs: 60000, pausesMs: [2000, 3200], fillers: 6, fillerWords: { 那个: 4, 嗯: 2 } }),
    ]);
    expect(summary).toMatchObject({ pace: 200, band: '适中', pauses: 3, longestPauseMs: 3200, fillers: 7, fillersPerHundred: 1.8 });
    expect(summary.points).toEqual([
      { number: 1, pace: 300 },
      { number: 2, pace: 100 },
    ]);
    expect(summary.mostPauses).toEqual({ number: 2, excerpt: '第二段回答，嗯，那个', figure: '停顿 2 次，最长 3.2 秒' });
    expect(summary.mostFillers?.figure).toBe('口头禅 6 次');
  });

  it('leaves quiet takes and takes without voice out of the pace, and says why', () => {
    const summary = summarise([
      answer(1, '第一段回答', { units: 220, speakingMs: 60000 }),
      answer(2, '没有听到声音', { units: 220, speakingMs: 0, quiet: true }),
      answer(3, '声音很小', { units: 57, speakingMs: 2720, quiet: true }),
    ]);
    expect(summary).toMatchObject({ pace: 220, band: '适中', quietAnswers: 2, answers: 3 });
    expect(summary.points).toEqual([{ number: 1, pace: 220 }]);
    expect(summary.tips.some((tip) => tip.startsWith('语速偏快'))).toBe(false);
    expect(summary.tips.some((tip) => tip.startsWith('有 2 次回答音量偏低'))).toBe(true);
  });

  it('has no pace when no take could be paced', () => {
    const summary = summarise([answer(1, '回答', { units: 220, speakingMs: 0, quiet: true })]);
    expect(summary).toMatchObject({ pace: null, band: null, points: [] });
  });

  it.each([
    ['fast', { units: 600, speakingMs: 120000 }, ['语速偏快（平均 300 字/分）']],
    ['slow', { units: 150, speakingMs: 60000 }, ['语速偏慢（平均 150 字/分）']],
    ['stuck', { pausesMs: [4100] }, ['共停顿 1 次，最长 4.1 秒']],
    ['fillers', { fillers: 9, fillerWords: { 然后: 6, 嗯: 3 } }, ['口头禅每百字 4.2 次，最常见的是「然后」和「嗯」']],
    ['quiet', { quiet: true }, ['有 1 次回答音量偏低']],
    ['clean', {}, ['语速适中（平均 212 字/分）', '口头禅很少']],
  ])('tips for %s speech follow from its figures', (_, figures, starts) => {
    const tips = summarise([answer(1, '回答', figures)]).tips;
    expect(tips.length).toBeGreaterThanOrEqual(2);
    expect(tips.length).toBeLessThanOrEqual(3);
    starts.forEach((start) => expect(tips.some((tip) => tip.startsWith(start))).toBe(true));
  });

  it('quotes the answer with most pauses and the one with most fillers, the earlier one on a tie, a long answer shortened', () => {
    const long = '我'.repeat(45);
    const summary = summarise([
      answer(1, '没有停顿的回答', { fillers: 3 }),
      answer(2, long, { pausesMs: [1600], fillers: 3 }),
      answer(3, '也停了一次', { pausesMs: [1700] }),
    ]);
    expect(summary.mostPauses).toEqual({ number: 2, excerpt: `${'我'.repeat(40)}…`, figure: '停顿 1 次，最长 1.6 秒' });
    expect(summary.mostFillers).toEqual({ number: 1, excerpt: '没有停顿的回答', figure: '口头禅 3 次' });
  });

  it('an answer without pauses or fillers is quoted for neither', () => {
    const summary = summarise([answer(1, '回答', {})]);
    expect([summary.mostPauses, summary.mostFillers]).toEqual([null, null]);
  });
});

describe('figures kept on this machine', () => {
  it('belong to the signed-in user and the interview', () => {
    storeTake(31, take('甲'));
    signIn({ id: 8 });
    expect(readTakes(31)).toEqual([]);
    storeTake(31, take('乙'));
    signIn({ id: 7 });
    expect(readTakes(31).map((one) => one.key)).toEqual([answerKey('甲')]);
    expect(readTakes(32)).toEqual([]);
  });

  it('are not kept without a signed-in user', () => {
    localStorage.clear();
    storeTake(31, take('甲'));
    expect(localStorage.length).toBe(0);
  });

  it('keep the newest interviews only', () => {
    for (let id = 1; id <= KEPT_INTERVIEWS + 2; id += 1) storeTake(id, take(`回答 ${id}`));
    storeTake(3, take('第三场又答了一次'));
    expect(readTakes(1)).toEqual([]);
    expect(readTakes(2)).toEqual([]);
    expect(readTakes(3)).toHaveLength(2);
    expect(readTakes(4)).toHaveLength(1);
    expect(readTakes(KEPT_INTERVIEWS + 2)).toHaveLength(1);
    expect(Object.keys(localStorage).filter((key) => key.startsWith('qurel.delivery.'))).toHaveLength(KEPT_INTERVIEWS + 1);
  });

  it('go with the interview, and with the account without touching anyone else', () => {
    storeTake(31, take('甲'));
    storeTake(32, take('乙'));
    forgetInterview(31);
    expect([readTakes(31), readTakes(32).length]).toEqual([[], 1]);
    signIn({ id: 70 });
    storeTake(31, take('丙'));
    localStorage.setItem('qurel.question.analysis.5', '{}');
    signIn({ id: 7 });
    forgetUser();
    expect(readTakes(32)).toEqual([]);
    expect(Object.keys(localStorage).sort()).toEqual([here(70), here(70, 31), 'qurel.desktop.user', 'qurel.question.analysis.5']);
  });

  it('belong to the service they were measured with', () => {
    storeTake(31, take('甲'));
    useService(TEAM);
    expect(readTakes(31)).toEqual([]);
    storeTake(31, take('乙'));
    forgetUser();
    useService(LOCAL);
    expect(readTakes(31).map((one) => one.key)).toEqual([answerKey('甲')]);
  });

  it('kept before they were per service go to the service that lists their interview, the others are dropped', () => {
    localStorage.setItem('qurel.delivery.7', JSON.stringify(['31', '32', '33']));
    localStorage.setItem('qurel.delivery.7:31', JSON.stringify([take('旧的')]));
    localStorage.setItem('qurel.delivery.7:32', JSON.stringify([take('别处的')]));
    localStorage.setItem('qurel.delivery.7:33', JSON.stringify([take('旧的第三场')]));
    localStorage.setItem('qurel.delivery.70:31', JSON.stringify([take('另一个人的')]));
    storeTake(33, take('新的第三场'));
    adoptUnservedTakes([31, 33, 40]);
    expect(readTakes(31).map((one) => one.key)).toEqual([answerKey('旧的')]);
    expect(readTakes(33).map((one) => one.key)).toEqual([answerKey('新的第三场')]);
    expect(Object.keys(localStorage).filter((key) => key.startsWith('qurel.delivery.')).sort()).toEqual(
      ['qurel.delivery.70:31', here(7), here(7, 31), here(7, 33)].sort(),
    );
    expect(JSON.parse(localStorage.getItem(here(7)) ?? '[]')).toEqual(['33', '31']);
    signIn({ id: 70 });
    forgetUser();
    expect(localStorage.getItem('qurel.delivery.70:31')).toBeNull();
  });

  it('unreadable stored figures count as none', () => {
    localStorage.setItem(here(7, 31), '{broken');
    localStorage.setItem(here(7, 32), JSON.stringify([{ key: 1 }, take('好')]));
    expect(readTakes(31)).toEqual([]);
    expect(readTakes(32)).toEqual([take('好')]);
  });
});
