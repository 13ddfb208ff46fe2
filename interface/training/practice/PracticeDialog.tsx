import { useReducer, useState } from 'react';
import { Sparkles } from 'lucide-react';
import { askConfirm, showMessage } from '../../platform';
import { api, failureText } from '../../service';
import type { ReviewPlanItem } from '../../../contract/records';
import type { AnswerAnalysis, QuestionRecord } from '../../../contract/records/training';
import { BulletList, DetailSection, EngineMark, Markdown, Modal } from '../../shell/widgets';
import { FROM_INTERVIEW, IMPORTANCE_OPTIONS } from '../questions/questionKinds';
import { readCachedAnalysis, writeCachedAnalysis } from './analysisCache';
import { historyEntries, practiceAttempts, recordAttempt } from './history';
import { PracticeHistory } from './PracticeHistory';
import { ReviewPlanSection } from './ReviewPlanSection';
import {
  analysisButtonLabel,
  canAnalyse,
  canRunAiAnswer,
  canSave,
  openPractice,
  practiceReducer,
  type PracticeAction,
} from './practiceState';

interface PracticeDialogProps {
  /** The record as it was when its row was clicked. */
  question: QuestionRecord;
  /** The question's item of the review plan, as the lists hold it now; none outside the plan. */
  planItem?: ReviewPlanItem;
  onClose: () => void;
  reload: () => Promise<void>;
}

const HISTORY_FULL = '本机存储空间已满，本次分析未记入历次练习';

function asAnalysis(value: unknown): AnswerAnalysis {
  return value !== null && typeof value === 'object' && !Array.isArray(value) ? (value as AnswerAnalysis) : {};
}

function listOf(value: unknown): string[] {
  return Array.isArray(value) ? value.map((item) => String(item)) : [];
}

export const REMOVE_FROM_PLAN_TEXT = '确定将这道题移出复习计划吗？';

export function PracticeDialog({ question, planItem, onClose, reload }: PracticeDialogProps) {
  const [state, dispatch] = useReducer(practiceReducer, question, (record) => openPractice(record, readCachedAnalysis(record.id)));
  const [favoriteBusy, setFavoriteBusy] = useState(false);
  const [removingItem, setRemovingItem] = useState(false);
  const [attempts, setAttempts] = useState(() => practiceAttempts(question.id));
  const [historyFull, setHistoryFull] = useState(false);
  const params = { id: question.id };

  async function run(action: PracticeAction, work: () => Promise<void>) {
    dispatch({ type: 'started', action });
    try {
      await work();
    } catch (error) {
      await showMessage(failureText(error));
    } finally {
      dispatch({ type: 'finished' });
    }
  }

  const aiAnswer = () =>
    run('answer', async () => {
      const answer = await api('POST questions/:id/ai-answer/', { params, body: {} });
      dispatch({ type: 'aiAnswered', answer: answer?.answer ?? '' });
    });

  const analyse = () =>
    run('analysis', async () => {
      const analysis = asAnalysis(await api('POST questions/:id/analyze-answer/', { params, body: { answer: state.answer } }));
      // The analysis is paid for: it is shown whatever happens to keeping it on this machine.
      dispatch({ type: 'analysed', analysis });
      const cached = writeCachedAnalysis(question.id, analysis);
      const recorded = recordAttempt(question.id, state.answer, analysis);
      setAttempts(recorded.attempts);
      setHistoryFull(!cached || !recorded.saved);
      // The service moved the question in the review plan by this score.
      await reload();
    });

  const save = () =>
    run('save', async () => {
      await api('POST questions/:id/practice/', { params, body: { answer: state.answer } });
      await reload();
      onClose();
    });

  async function toggleFavorite() {
    setFavoriteBusy(true);
    try {
      await api('POST questions/:id/favorite/', { params, body: {} });
      dispatch({ type: 'favoriteFlipped' });
      await reload();
    } catch (error) {
      await showMessage(failureText(error));
    } finally {
      setFavoriteBusy(false);
    }
  }

  async function removeFromPlan(item: ReviewPlanItem) {
    if (!(await askConfirm(REMOVE_FROM_PLAN_TEXT))) return;
    setRemovingItem(true);
    try {
      await api('DELETE review-plan/:id/', { params: { id: item.id } });
      await reload();
    } catch (error) {
      await showMessage(failureText(error));
    } finally {
      setRemovingItem(false);
    }
  }

  async function changeImportance(importance: number) {
    dispatch({ type: 'importanceChosen', importance });
    try {
      await api('PATCH questions/:id/', { params, body: { importance } });
      await reload();
    } catch (error) {
      dispatch({ type: 'importanceFailed' });
      await showMessage(failureText(error));
    }
  }

  const analysis = state.analysis;
  return (
    <Modal title="面试题练习" onClose={onClose} className="practice-dialog">
      <div className="practice-head">
        <span className="practice-head-origin">
          <span className="practice-category">{question.category ?? ''}</span>
          <EngineMark engine={question.engine} />
          {question.source === 'interview' ? <span className="question-tag">{FROM_INTERVIEW}</span> : null}
        </span>
        <div className="practice-head-actions">
          <select
            className="input training-select-small"
            aria-label="重要程度"
            value={state.importance}
            onChange={(event) => void changeImportance(Number(event.target.value))}
          >
            {IMPORTANCE_OPTIONS.map((item) => (
              <option key={item.value} value={item.value}>{item.label}</option>
            ))}
          </select>
          <button type="button" className="btn btn-secondary" disabled={favoriteBusy} onClick={() => void toggleFavorite()}>
            {state.favorite ? '★ 已收藏' : '☆ 收藏题目'}
          </button>
        </div>
      </div>
      <h3 className="practice-question">{question.content}</h3>
      {planItem ? <ReviewPlanSection item={planItem} removing={removingItem} onRemove={() => void removeFromPlan(planItem)} /> : null}

      <DetailSection title="参考思路">
        {question.answer_guide ? <Markdown text={question.answer_guide} /> : <p className="muted">暂无参考思路</p>}
      </DetailSection>

      <section className="practice-answer">
        <div className="practice-answer-head">
          <span className="field-label">我的回答</span>
          <button type="button" className="btn btn-secondary practice-toggle" onClick={() => dispatch({ type: 'toggleEditing' })}>
            {state.editing ? '完成编辑' : '编辑回答'}
          </button>
        </div>
        {state.editing ? (
          <textarea
            className="input"
            rows={9}
            aria-label="我的回答"
            placeholder="支持 Markdown：**加粗**、# 标题、- 列表、1. 有序列表…"
            value={state.answer}
            onChange={(event) => dispatch({ type: 'typed', answer: event.target.value })}
          />
        ) : (
          <div className="practice-answer-view">
            {state.answer ? <Markdown text={state.answer} /> : <p className="muted">暂未填写回答</p>}
          </div>
        )}
      </section>

      <div className="practice-actions">
        <button type="button" className="btn btn-secondary" disabled={!canRunAiAnswer(state)} onClick={() => void aiAnswer()}>
          <Sparkles size={15} aria-hidden="true" />
          {state.running === 'answer' ? 'AI 正在回答…' : 'AI 回答'}
        </button>
        <button type="button" className="btn btn-secondary" disabled={!canAnalyse(state)} onClick={() => void analyse()}>
          {analysisButtonLabel(state)}
        </button>
        <span className="practice-spacer" />
        <button type="button" className="btn btn-primary" disabled={!canSave(state)} onClick={() => void save()}>
          {state.running === 'save' ? '正在保存…' : '保存练习'}
        </button>
      </div>

      {analysis ? (
        <DetailSection title={`回答分析 · ${analysis.score ?? 0} 分`} mark={<EngineMark engine={analysis.engine} />}>
          {analysis.summary ? <p className="practice-summary">{analysis.summary}</p> : null}
          <BulletList items={listOf(analysis.strengths)} />
          <BulletList items={listOf(analysis.suggestions)} />
          {analysis.improved_answer ? (
            <>
              <h5 className="practice-subheading">优化示例</h5>
              <Markdown text={analysis.improved_answer} />
            </>
          ) : null}
        </DetailSection>
      ) : null}
      {historyFull ? <p className="muted">{HISTORY_FULL}</p> : null}
      {attempts.length > 0 ? <PracticeHistory entries={historyEntries(attempts)} answer={state.answer} /> : null}
    </Modal>
  );
}
