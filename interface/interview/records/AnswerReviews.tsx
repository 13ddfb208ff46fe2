import { useId } from 'react';
import type { AnswerReview } from '../../../contract/records/interviews';

/** Score bands of one answer: what the colour of its score says at a glance. */
export function scoreBand(score: number): 'high' | 'middle' | 'low' {
  return score >= 70 ? 'high' : score >= 40 ? 'middle' : 'low';
}

/** Each answered question with its score and the reason, which quotes the answer; nothing when there are none. */
export function AnswerReviews({ items }: { items: AnswerReview[] }) {
  const titleId = useId();
  if (items.length === 0) return null;
  return (
    <section className="records-answers" aria-labelledby={titleId}>
      <h4 id={titleId} className="records-block-title">
        逐题点评
      </h4>
      <ol className="records-answer-list">
        {items.map((item, index) => (
          <li key={index} className="records-answer">
            <span className={`records-answer-score records-answer-score-${scoreBand(item.score)}`} aria-label={`${item.score} 分`}>
              <strong>{item.score}</strong>
              <small>分</small>
            </span>
            <div className="records-answer-body">
              <p className="records-answer-question">
                <span className="records-answer-index">{`第 ${index + 1} 题`}</span>
                {item.question}
              </p>
              <p className="records-answer-reason">{item.reason}</p>
            </div>
          </li>
        ))}
      </ol>
    </section>
  );
}
