import { useEffect, useRef, useState } from 'react';
import { BookOpenCheck, Sparkles } from 'lucide-react';
import { api, failureText } from '../../service';
import type { GenerateQuestionsBody, QuestionCategory, QuestionRecord } from '../../../contract/records/training';
import type { PageProps } from '../../shell/pageTypes';
import { EmptyState, EngineMark, Pager, SectionHeader } from '../../shell/widgets';
import { useJobSelection } from '../jobSelection';
import { JobSelect } from '../JobSelect';
import { dueQuestionIds, planItemOf } from '../../shell/reviewPlan/plan';
import { takePracticeRequest } from '../../shell/reviewPlan/practiceRequest';
import { PracticeDialog } from '../practice/PracticeDialog';
import { NewQuestionDialog } from './NewQuestionDialog';
import { FROM_INTERVIEW, importanceLabel, importanceOf, QUESTION_CATEGORIES } from './questionKinds';
import { buildVisibleList, LIST_FILTERS, PAGE_SIZE, SORT_ORDERS, type ListFilter, type SortOrder } from './visibleList';
import '../training.css';

const COUNTS = [5, 8, 10, 15, 20];

function rowDetail(question: QuestionRecord): string {
  const favourite = question.is_favorite ? '★ 已收藏 · ' : '';
  return `${favourite}${importanceLabel(importanceOf(question))} · 已练习 ${question.practice_count ?? 0} 次`;
}

export function QuestionBankPage({ jobs, questions, reviewPlan, reload, fail }: PageProps) {
  const [selection, setSelection] = useJobSelection(jobs);
  const [category, setCategory] = useState<QuestionCategory>('predicted');
  const [count, setCount] = useState(8);
  const [generating, setGenerating] = useState(false);
  const [filter, setFilter] = useState<ListFilter>('all');
  const [sort, setSort] = useState<SortOrder>('new');
  const [page, setPage] = useState(1);
  const [creating, setCreating] = useState(false);
  // Each opening of the practice dialog is numbered: a slow save closes its own dialog, never one opened since.
  const [practising, setPractising] = useState<{ question: QuestionRecord; opening: number } | null>(null);
  const openings = useRef(0);

  const due = dueQuestionIds(reviewPlan, Date.now());
  const visible = buildVisibleList(questions, selection, filter, sort, page, due);
  // A reload that shrinks the list moves the page back to the last one that has rows.
  useEffect(() => {
    if (visible.page !== page) setPage(visible.page);
  }, [visible.page, page]);

  useEffect(() => {
    setPage(1);
  }, [selection, filter, sort]);

  function openPractice(question: QuestionRecord) {
    openings.current += 1;
    setPractising({ question, opening: openings.current });
  }

  // A review started elsewhere opens its question here, with the question's job selected behind it. The
  // request is taken once, so a later reload of the lists opens nothing.
  useEffect(() => {
    const asked = takePracticeRequest();
    const question = asked === null ? undefined : questions.find((item) => String(item.id) === String(asked));
    if (!question) return;
    if (jobs.some((job) => String(job.id) === String(question.job ?? ''))) setSelection(String(question.job));
    openings.current += 1;
    setPractising({ question, opening: openings.current });
  }, [questions, jobs, setSelection]);

  function closePractice(opening: number) {
    setPractising((current) => (current?.opening === opening ? null : current));
  }

  async function generate() {
    if (selection === '') {
      fail('请先选择目标岗位');
      return;
    }
    setGenerating(true);
    const job = jobs.find((item) => String(item.id) === selection);
    const body: GenerateQuestionsBody = { job: job?.id ?? selection, category, count };
    try {
      await api('POST questions/generate/', { body });
      await reload();
    } catch (error) {
      fail(failureText(error));
    } finally {
      setGenerating(false);
    }
  }

  return (
    <div className="training-page">
      <SectionHeader
        title="AI 面试题"
        subtitle="AI 生成与自主创建的题目统一管理"
        action={
          <div className="training-actions">
            <JobSelect label="所属岗位" emptyText="全部岗位" jobs={jobs} value={selection} onChange={setSelection} optionText={(job) => job.title} />
            <button type="button" className="btn btn-secondary" onClick={() => setCreating(true)}>自己出题</button>
            <select className="input training-select-small" aria-label="题目类型" value={category} onChange={(event) => setCategory(event.target.value as QuestionCategory)}>
              {QUESTION_CATEGORIES.map((item) => (
                <option key={item.value} value={item.value}>{item.label}</option>
              ))}
            </select>
            <select className="input training-select-small" aria-label="生成数量" value={count} onChange={(event) => setCount(Number(event.target.value))}>
              {COUNTS.map((n) => (
                <option key={n} value={n}>{n}</option>
              ))}
            </select>
            <button type="button" className="btn btn-primary" disabled={generating} onClick={() => void generate()}>
              <Sparkles size={15} aria-hidden="true" />
              {generating ? '生成中' : 'AI 生成'}
            </button>
          </div>
        }
      />

      <div className="question-filters">
        <select className="input training-select-small" aria-label="题目筛选" value={filter} onChange={(event) => setFilter(event.target.value as ListFilter)}>
          {LIST_FILTERS.map((item) => (
            <option key={item.value} value={item.value}>{item.label}</option>
          ))}
        </select>
        <select className="input training-select-small" aria-label="排序方式" value={sort} onChange={(event) => setSort(event.target.value as SortOrder)}>
          {SORT_ORDERS.map((item) => (
            <option key={item.value} value={item.value}>{item.label}</option>
          ))}
        </select>
        <span className="muted question-count">{`共 ${visible.total} 道`}</span>
      </div>

      {visible.rows.length === 0 ? (
        <section className="panel">
          <EmptyState icon={<BookOpenCheck size={26} />} title="没有符合条件的题目" text="可以自己新建，也可以选择岗位后让 AI 生成" />
        </section>
      ) : (
        <ul className="question-list">
          {visible.rows.map(({ question, number }) => (
            <li key={String(question.id)}>
              <button type="button" className="question-row" onClick={() => openPractice(question)}>
                <span className="question-number">{number}</span>
                <span className="question-row-text">
                  <strong className="question-content">{question.content}</strong>
                  <span className="question-meta-line">
                    <span className="muted question-meta">{rowDetail(question)}</span>
                    <EngineMark engine={question.engine} passive />
                    {question.source === 'interview' ? <span className="question-tag">{FROM_INTERVIEW}</span> : null}
                    {due.has(String(question.id)) ? <span className="question-tag question-tag-due">待复习</span> : null}
                  </span>
                </span>
              </button>
            </li>
          ))}
        </ul>
      )}
      <Pager page={visible.page} total={visible.total} pageSize={PAGE_SIZE} onChange={setPage} />

      {creating ? <NewQuestionDialog jobs={jobs} initialJob={selection} onClose={() => setCreating(false)} reload={reload} /> : null}
      {practising ? (
        <PracticeDialog
          key={practising.opening}
          question={practising.question}
          planItem={planItemOf(reviewPlan, practising.question.id)}
          onClose={() => closePractice(practising.opening)}
          reload={reload}
        />
      ) : null}
    </div>
  );
}
