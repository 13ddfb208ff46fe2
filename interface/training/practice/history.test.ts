import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { configureServiceBaseUrl, USER_KEY } from '../../service';
import { attemptTime, forgetPracticeHistories, historyEntries, keepHistoriesOf, KEPT_ATTEMPTS, practiceAttempts, recordAttempt, scoreText } from './history';
import { analysisCacheKey, readCachedAnalysis, writeCachedAnalysis } from './analysisCache';

const signInAs = (id: number | string) => localStorage.setItem(USER_KEY, JSON.stringify({ id, mobile: '13800000000' }));
const at = (minute: number) => new Date(Date.UTC(2026, 11, 15, 10, minute));

const LOCAL = 'http://127.0.0.1:8780/api/app/';
function useService(url: string) {
  window.__QUREL_SERVICE_BASE_URL__ = url;
  configureServiceBaseUrl(true);
}

/** Fills the page's storage (jsdom keeps its 5 million code units per origin) until it refuses more. */
function fillStorage() {
  const block = 'x'.repeat(100_000);
  for (let i = 0; ; i += 1) {
    try {
      localStorage.setItem(`filler.${i}`, block);
    } catch {
      for (let size = 50_000; size >= 1; size = Math.floor(size / 2)) {
        try {
          localStorage.setItem(`filler.rest.${size}`, 'x'.repeat(size));
        } catch {
          continue;
        }
      }
      return;
    }
  }
}

describe('practice history', () => {
  beforeEach(() => {
    localStorage.clear();
    useService(LOCAL);
    signInAs(1);
  });
  afterEach(() => {
    localStorage.clear();
    delete window.__QUREL_SERVICE_BASE_URL__;
  });

  it('keeps every analysed answer newest first with its score change from the attempt before', () => {
    recordAttempt('q-1', '第一次回答', { score: 67 }, at(1));
    recordAttempt('q-1', '第二次回答', { score: 78, summary: '更具体' }, at(2));
    recordAttempt('q-1', '第三次回答', { score: 78 }, at(3));
    recordAttempt('q-1', '第四次回答', { score: 70 }, at(4));
    const entries = historyEntries(practiceAttempts('q-1'));
    expect(entries.map((entry) => [entry.answer, scoreText(entry)])).toEqual([
      ['第四次回答', '70 分 ↓8'],
      ['第三次回答', '78 分 持平'],
      ['第二次回答', '78 分 ↑11'],
      ['第一次回答', '67 分'],
    ]);
    expect(entries[2].analysis.summary).toBe('更具体');
    expect(entries[2].at).toBe('2026-12-15T10:02:00.000Z');
  });

  it('keeps only the newest attempts of a question', () => {
    for (let i = 0; i < KEPT_ATTEMPTS + 3; i += 1) recordAttempt('q-1', `回答 ${i}`, { score: i }, at(i));
    const attempts = practiceAttempts('q-1');
    expect(attempts).toHaveLength(KEPT_ATTEMPTS);
    expect(attempts[0].answer).toBe(`回答 ${KEPT_ATTEMPTS + 2}`);
    expect(attempts[KEPT_ATTEMPTS - 1].answer).toBe('回答 3');
  });

  it('is per user and per question', () => {
    recordAttempt('q-1', '用户一', { score: 80 });
    signInAs(2);
    expect(practiceAttempts('q-1')).toEqual([]);
    recordAttempt('q-1', '用户二', { score: 50 });
    signInAs(1);
    expect(practiceAttempts('q-1').map((a) => a.answer)).toEqual(['用户一']);
  });

  it('is per service: two services the app was pointed at never share a history', () => {
    recordAttempt('q-1', '本机服务', { score: 80 });
    useService('https://interview.example.com/api/app/');
    expect(practiceAttempts('q-1')).toEqual([]);
    recordAttempt('q-1', '另一服务', { score: 40 });
    keepHistoriesOf([]);
    useService(LOCAL);
    expect(practiceAttempts('q-1').map((a) => a.answer)).toEqual(['本机服务']);
  });

  it('keeps a missing or unreadable score as none, not as 0, and measures changes between scored attempts', () => {
    recordAttempt('q-1', '有分', { score: 70 }, at(1));
    recordAttempt('q-1', '没有分', {}, at(2));
    recordAttempt('q-1', '分不是数', { score: 'n/a' as unknown as number }, at(3));
    recordAttempt('q-1', '零分', { score: 0 }, at(4));
    recordAttempt('q-1', '又有分', { score: 76 }, at(5));
    expect(practiceAttempts('q-1').map((a) => a.score)).toEqual([76, 0, null, null, 70]);
    expect(historyEntries(practiceAttempts('q-1')).map(scoreText)).toEqual(['76 分 ↑76', '0 分 ↓70', '未评分', '未评分', '70 分']);
  });

  it('keeps nothing while nobody is signed in and reads a damaged store as empty', () => {
    localStorage.removeItem(USER_KEY);
    expect(recordAttempt('q-1', '回答', { score: 90 })).toEqual({ attempts: [], saved: false });
    expect(practiceAttempts('q-1')).toEqual([]);
    signInAs(1);
    const key = `qurel.practice.${encodeURIComponent(LOCAL)}:1:q-1`;
    localStorage.setItem(key, '{not json');
    expect(practiceAttempts('q-1')).toEqual([]);
    localStorage.setItem(key, JSON.stringify([{ at: 'x', answer: 'a', score: 1, analysis: {} }, { at: 'y', answer: 'b', score: null, analysis: {} }, { answer: 'no time' }]));
    expect(practiceAttempts('q-1').map((a) => a.answer)).toEqual(['a', 'b']);
  });

  it('a full storage keeps the older attempts and says so, without throwing', () => {
    recordAttempt('q-1', '第一次', { score: 60 }, at(1));
    writeCachedAnalysis('q-1', { score: 60 });
    fillStorage();
    const recorded = recordAttempt('q-1', '第二次', { score: 70 }, at(2));
    expect(recorded.saved).toBe(false);
    expect(recorded.attempts.map((a) => a.answer)).toEqual(['第一次']);
    expect(writeCachedAnalysis('q-1', { score: 70, summary: '更具体' })).toBe(false);
    expect(readCachedAnalysis('q-1')).toEqual({ score: 60 });
  });

  it('moves histories kept before they were per service to the service that has their question', () => {
    const old = (question: string, answer: string) =>
      localStorage.setItem(`qurel.practice.1:${question}`, JSON.stringify([{ at: at(1).toISOString(), answer, score: 50, analysis: {} }]));
    old('q-1', '旧的一');
    old('q-9', '题目已不在');
    localStorage.setItem('qurel.practice.2:q-1', '[]');
    keepHistoriesOf(['q-1']);
    expect(practiceAttempts('q-1').map((a) => a.answer)).toEqual(['旧的一']);
    expect(Object.keys(localStorage).filter((key) => key.startsWith('qurel.practice.1:'))).toEqual([]);
    expect(localStorage.getItem('qurel.practice.2:q-1')).toBe('[]');
  });

  it('goes with its question and with the account, leaving other users and the latest-analysis cache alone', () => {
    recordAttempt('q-1', '留下', { score: 60 });
    recordAttempt('q-2', '题目已删除', { score: 60 });
    recordAttempt('a:b', '编码的编号', { score: 60 });
    writeCachedAnalysis('q-2', { score: 60 });
    signInAs(2);
    recordAttempt('q-2', '别人的', { score: 10 });
    signInAs(1);

    keepHistoriesOf(['q-1', 'a:b']);
    expect(practiceAttempts('q-1')).toHaveLength(1);
    expect(practiceAttempts('a:b')).toHaveLength(1);
    expect(practiceAttempts('q-2')).toEqual([]);
    expect(readCachedAnalysis('q-2')).toEqual({ score: 60 });

    forgetPracticeHistories();
    expect(practiceAttempts('q-1')).toEqual([]);
    expect(practiceAttempts('a:b')).toEqual([]);
    expect(localStorage.getItem(analysisCacheKey('q-2'))).not.toBeNull();
    signInAs(2);
    expect(practiceAttempts('q-2').map((a) => a.answer)).toEqual(['别人的']);
  });
});

describe('the time of an attempt', () => {
  const now = new Date(2026, 11, 16, 9, 0);
  it.each([
    [new Date(2026, 0, 2, 8, 5).toISOString(), '01/02 08:05'],
    [new Date(2025, 11, 31, 23, 59).toISOString(), '2025/12/31 23:59'],
    [new Date(2027, 0, 1, 0, 1).toISOString(), '2027/01/01 00:01'],
    ['not a time', 'not a time'],
  ])('%s → %s', (stamp, text) => expect(attemptTime(stamp, now)).toBe(text));
});
