import type { AnswerAnalysis, QuestionRecord } from '../../../contract/records/training';
import { importanceOf } from '../questions/questionKinds';

export type PracticeAction = 'answer' | 'analysis' | 'save';

export interface PracticeState {
  answer: string;
  editing: boolean;
  analysis: AnswerAnalysis | null;
  running: PracticeAction | null;
  favorite: boolean;
  importance: number;
  /** The record's importance when the dialog opened; a failed change returns to it. */
  openedImportance: number;
}

export type PracticeEvent =
  | { type: 'typed'; answer: string }
  | { type: 'toggleEditing' }
  | { type: 'started'; action: PracticeAction }
  | { type: 'finished' }
  | { type: 'aiAnswered'; answer: string }
  | { type: 'analysed'; analysis: AnswerAnalysis }
  | { type: 'favoriteFlipped' }
  | { type: 'importanceChosen'; importance: number }
  | { type: 'importanceFailed' };

export const MIN_ANALYSIS_LENGTH = 20;

export function openPractice(question: QuestionRecord, cached: AnswerAnalysis | null): PracticeState {
  const answer = question.user_answer ?? '';
  const importance = importanceOf(question);
  return {
    answer,
    editing: answer === '',
    analysis: cached,
    running: null,
    favorite: Boolean(question.is_favorite),
    importance,
    openedImportance: importance,
  };
}

export function practiceReducer(state: PracticeState, event: PracticeEvent): PracticeState {
  switch (event.type) {
    case 'typed':
      return { ...state, answer: event.answer };
    case 'toggleEditing':
      return { ...state, editing: !state.editing };
    case 'started':
      return { ...state, running: event.action };
    case 'finished':
      return { ...state, running: null };
    case 'aiAnswered':
      return { ...state, answer: event.answer, editing: false };
    case 'analysed':
      return { ...state, analysis: event.analysis };
    case 'favoriteFlipped':
      return { ...state, favorite: !state.favorite };
    case 'importanceChosen':
      return { ...state, importance: event.importance };
    case 'importanceFailed':
      return { ...state, importance: state.openedImportance };
  }
}

function characterCount(text: string): number {
  return Array.from(text).length;
}

export function canRunAiAnswer(state: PracticeState): boolean {
  return state.running === null;
}

export function canAnalyse(state: PracticeState): boolean {
  return state.running === null && characterCount(state.answer.trim()) >= MIN_ANALYSIS_LENGTH;
}

export function canSave(state: PracticeState): boolean {
  return state.running === null && state.answer.trim() !== '';
}

export function analysisButtonLabel(state: PracticeState): string {
  if (state.running === 'analysis') return '正在分析回答…';
  return state.analysis ? '再次分析' : '分析我的回答';
}
