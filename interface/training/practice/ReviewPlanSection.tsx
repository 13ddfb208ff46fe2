import type { ReviewPlanItem } from '../../../contract/records';
import { dueText, goodAnswersLeft, isDue, scoreTrend, stepText } from '../../shell/reviewPlan/plan';
import { DetailSection, MiniBarChart } from '../../shell/widgets';

interface ReviewPlanSectionProps {
  item: ReviewPlanItem;
  removing: boolean;
  onRemove: () => void;
}

/** Where the question stands in the review plan: its round, when it is due, why it is there and how its scores went. */
export function ReviewPlanSection({ item, removing, onRemove }: ReviewPlanSectionProps) {
  const now = Date.now();
  const due = isDue(item, now);
  const trend = scoreTrend(item);
  return (
    <DetailSection title="复习计划">
      <div className="practice-plan">
        <div className="practice-plan-main">
          <dl className="practice-plan-facts">
            <div>
              <dt>进度</dt>
              <dd>{stepText(item)}</dd>
            </div>
            <div>
              <dt>下次复习</dt>
              <dd className={due ? 'practice-plan-due' : undefined}>{due ? '已到期' : dueText(item.due_at, now)}</dd>
            </div>
            <div>
              <dt>连续答好</dt>
              <dd>{`${Number(item.good_in_a_row) || 0} 次，再答好 ${goodAnswersLeft(item)} 次移出计划`}</dd>
            </div>
          </dl>
          {item.reason ? <p className="practice-plan-reason">{`薄弱原因：${item.reason}`}</p> : null}
          <button type="button" className="btn btn-secondary practice-plan-remove" disabled={removing} onClick={onRemove}>
            {removing ? '正在移出…' : '移出复习计划'}
          </button>
        </div>
        <div className="practice-plan-trend">
          <MiniBarChart values={trend} label="得分趋势" scale={100} />
          <p className="muted practice-plan-scores">{trend.map((score) => `${score} 分`).join(' → ')}</p>
        </div>
      </div>
    </DetailSection>
  );
}
