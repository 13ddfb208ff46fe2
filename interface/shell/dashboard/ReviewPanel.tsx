import { CalendarClock } from 'lucide-react';
import type { ReviewPlanItem } from '../../../contract/records';
import type { PageProps } from '../pageTypes';
import { dueText, reviewSummary } from '../reviewPlan/plan';
import { requestPractice, takePracticeRequest } from '../reviewPlan/practiceRequest';
import { EmptyState, SectionHeader } from '../widgets';

interface ReviewPanelProps {
  plan: ReviewPlanItem[];
  go: PageProps['go'];
}

/** "今日复习": how many weak questions are due by this page's clock, and the way into the first. */
export function ReviewPanel({ plan, go }: ReviewPanelProps) {
  const summary = reviewSummary(plan, Date.now());

  async function startReview(question: ReviewPlanItem['question']) {
    requestPractice(question);
    // A refused move (an interview kept running) must not open the practice on a later visit.
    if (!(await go('questions'))) takePracticeRequest();
  }

  return (
    <section className="panel dashboard-review" aria-label="今日复习">
      <SectionHeader title="今日复习" subtitle="得分低于 60 分的题目按 1、3、7、14、30 天间隔回来" />
      {summary.total === 0 ? (
        <EmptyState icon={<CalendarClock size={26} />} title="复习计划还是空的" text="练习分析或面试复盘中得分低于 60 分的题目会自动加入" />
      ) : summary.first ? (
        <div className="dashboard-review-body">
          <div className="dashboard-review-count">
            <strong>{summary.due}</strong>
            <span>道题待复习</span>
          </div>
          <div className="dashboard-review-first">
            <span className="muted">先从这道开始</span>
            <span className="dashboard-review-question">{summary.first.question_content}</span>
          </div>
          <button type="button" className="btn btn-primary" onClick={() => void startReview(summary.first!.question)}>
            开始复习
          </button>
        </div>
      ) : (
        <div className="dashboard-review-body">
          <div className="dashboard-review-count">
            <strong>0</strong>
            <span>道题待复习</span>
          </div>
          <div className="dashboard-review-first">
            <span>今天的复习都完成了</span>
            {summary.next ? <span className="muted">{`下一道 ${dueText(summary.next.due_at, Date.now())} 到期 · 计划中共 ${summary.total} 道`}</span> : null}
          </div>
        </div>
      )}
    </section>
  );
}
