import { beforeEach, describe, expect, it } from 'vitest';
import { USER_KEY } from '../../service';
import { forgetPracticeHistories, historyEntries, keepHistoriesOf, KEPT_ATTEMPTS, practiceAttempts, recordAttempt, scoreText } from './history';
import { analysisCacheKey, readCachedAnalysis, writeCachedAnalysis } from './analysis-cache';

const signInAs = (id: number | string) => localStorage.setItem(USER_KEY, JSON.stringify({ id, mobile: '13800000000' }));
const at = (minute: number) => new Date(Date.UTC(2026, 11, 15, 10, minute));

describe('practice history', () => {
  beforeEach(() => {
    localStorage.clear();
    signInAs(1);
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

  it('is per user and per question, and a missing score counts as 0', () => {
    recordAttempt('q-1', '用户一', { score: 80 });
    recordAttempt('q-2', '另一题', {});
    signInAs(2);
    expect(practiceAttempts('q-1')).toEqual([]);
    recordAttempt('q-1', '用户二', { score: 50 });
    signInAs(1);
    expect(practiceAttempts('q-1').map((a) => a.answer)).toEqual(['用户一']);
    expect(practiceAttempts('q-2')[0].score).toBe(0);
  });

  it('keeps nothing while nobody is signed in and reads a damaged store as empty', () => {
    localStorage.removeItem(USER_KEY);
    expect(recordAttempt('q-1', '回答', { score: 90 })).toEqual([]);
    expect(practiceAttempts('q-1')).toEqual([]);
    signInAs(1);
    localStorage.setItem('qurel.practice.1:q-1', '{not json');
    expect(practiceAttempts('q-1')).toEqual([]);
    localStorage.setItem('qurel.practice.1:q-1', JSON.stringify([{ at: 'x', answer: 'a', score: 1, analysis: {} }, { answer: 'no time' }]));
    expect(practiceAttempts('q-1').map((a) => a.answer)).toEqual(['a']);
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
