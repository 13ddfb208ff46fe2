import { beforeEach, describe, expect, it } from 'vitest';
import type { QuestionRecord } from '../../../contract/records/training';
import { analysisCacheKey, readCachedAnalysis, writeCachedAnalysis } from './analysisCache';
import { analysisButtonLabel, canAnalyse, canRunAiAnswer, canSave, openPractice, practiceReducer, type PracticeState } from './practiceState';

const question: QuestionRecord = { id: 42, content: '介绍一个项目', importance: 2, is_favorite: true };

function withAnswer(answer: string, extra: Partial<PracticeState> = {}): PracticeState {
  return { ...openPractice(question, null), answer, ...extra };
}

describe('opening', () => {
  it('starts in edit mode without a saved answer, with the record’s mark and importance', () => {
    const state = openPractice({ id: 1, content: 'x' }, null);
    expect(state).toMatchObject({ answer: '', editing: true, favorite: false, importance: 1, analysis: null, running: null });
  });

  it('starts in view mode with a saved answer and the cached analysis', () => {
    const state = openPractice({ ...question, user_answer: '已有回答' }, { score: 80 });
    expect(state).toMatchObject({ answer: '已有回答', editing: false, importance: 2, favorite: true, analysis: { score: 80 } });
    expect(analysisButtonLabel(state)).toBe('再次分析');
  });
});

describe('enablement', () => {
  it.each([
    ['19 characters after trimming', `  ${'答'.repeat(19)}  `, false, true],
    ['20 characters', '答'.repeat(20), true, true],
    ['20 letters made of surrogate pairs', '😀'.repeat(19), false, true],
    ['spaces only', '     ', false, false],
    ['empty', '', false, false],
  ])('%s', (_name, answer, analysable, savable) => {
    const state = withAnswer(answer);
    expect(canAnalyse(state)).toBe(analysable);
    expect(canSave(state)).toBe(savable);
  });

  it.each(['answer', 'analysis', 'save'] as const)('while %s runs all three actions are disabled', (action) => {
    const state = practiceReducer(withAnswer('答'.repeat(30)), { type: 'started', action });
    expect([canRunAiAnswer(state), canAnalyse(state), canSave(state)]).toEqual([false, false, false]);
  });

  it('labels the analysis button by state', () => {
    expect(analysisButtonLabel(withAnswer(''))).toBe('分析我的回答');
    expect(analysisButtonLabel(withAnswer('', { running: 'analysis', analysis: { score: 1 } }))).toBe('正在分析回答…');
  });
});

describe('events', () => {
  it('an AI answer replaces the typed text and switches to view mode', () => {
    const state = practiceReducer(withAnswer('我自己写的', { editing: true }), { type: 'aiAnswered', answer: '# 模型回答' });
    expect(state).toMatchObject({ answer: '# 模型回答', editing: false });
  });

  it('a failed importance change returns to the importance at opening', () => {
    let state = openPractice(question, null);
    state = practiceReducer(state, { type: 'importanceChosen', importance: 3 });
    expect(state.importance).toBe(3);
    state = practiceReducer(state, { type: 'importanceFailed' });
    expect(state.importance).toBe(2);
  });

  it('flipping the favourite toggles the shown mark', () => {
    expect(practiceReducer(openPractice(question, null), { type: 'favoriteFlipped' }).favorite).toBe(false);
  });
});

describe('analysis cache', () => {
  beforeEach(() => localStorage.clear());

  it('stores under the question’s key and reads it back', () => {
    writeCachedAnalysis(7, { score: 66, strengths: ['结构清晰'] });
    expect(localStorage.getItem('qurel.question.analysis.7')).toBe('{"score":66,"strengths":["结构清晰"]}');
    expect(readCachedAnalysis('7')).toEqual({ score: 66, strengths: ['结构清晰'] });
  });

  it.each([
    ['absent', null],
    ['not JSON', '{oops'],
    ['a list', '[1,2]'],
    ['null', 'null'],
    ['a number', '12'],
  ])('an unreadable value (%s) counts as absent', (_name, stored) => {
    if (stored !== null) localStorage.setItem(analysisCacheKey(8), stored);
    expect(readCachedAnalysis(8)).toBeNull();
  });
});
