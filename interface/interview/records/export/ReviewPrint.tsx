import type { ReactNode } from 'react';
import { createPortal } from 'react-dom';
import { ENGINE_MARK_TEXT, ENGINE_MARK_TIP, Markdown, RadarChart } from '../../../shell/widgets';
import type { ReviewFacts } from '../records';
import './print.css';

interface ReviewPrintProps {
  facts: ReviewFacts;
  date: string;
  /** Further measures (delivery, for one), printed after the suggestions. */
  extra?: ReactNode;
}

function PrintList({ items }: { items: string[] }) {
  return items.length > 0 ? (
    <ul>
      {items.map((item, index) => (
        <li key={index}>{item}</li>
      ))}
    </ul>
  ) : (
    <p className="review-print-empty">暂无真实分析内容</p>
  );
}

/**
 * The review laid out for paper (A4): hidden on screen, the only thing printed while the review is open.
 * The desktop host prints it straight into a PDF file; a browser shows it in its print dialog.
 */
export function ReviewPrint({ facts, date, extra }: ReviewPrintProps) {
  return createPortal(
    <article className="review-print" aria-hidden="true">
      <header className="review-print-head">
        <div>
          <p className="review-print-kicker">知行岛 · 面试复盘</p>
          <h1>{facts.title}</h1>
          <p className="review-print-line">{`${date} · ${facts.headLine}`}</p>
          {facts.estimated ? <p className="review-print-estimate">{`${ENGINE_MARK_TEXT} · ${ENGINE_MARK_TIP}`}</p> : null}
        </div>
        <div className="review-print-score">
          <strong>{facts.score}</strong>
          <span>分</span>
        </div>
      </header>
      <table className="review-print-facts">
        <thead>
          <tr>
            <th>综合评分</th>
            <th>面试时长</th>
            <th>对话轮次</th>
            <th>有效回答</th>
          </tr>
        </thead>
        <tbody>
          <tr>
            <td>{`${facts.score} 分`}</td>
            <td>{facts.duration}</td>
            <td>{facts.messages}</td>
            <td>{facts.answers}</td>
          </tr>
        </tbody>
      </table>
      {facts.dimensions.length > 0 ? (
        <section className="review-print-dimensions">
          <h2>五维能力表现</h2>
          <div className="review-print-dimensions-body">
            <RadarChart items={facts.dimensions} />
            <dl>
              {facts.dimensions.map((dimension, index) => (
                <div key={index}>
                  <dt>{`${dimension.title} · ${dimension.score}`}</dt>
                  <dd>{dimension.analysis ?? ''}</dd>
                </div>
              ))}
            </dl>
          </div>
        </section>
      ) : null}
      <section>
        <h2>总体评价</h2>
        <p>{facts.summary}</p>
      </section>
      <section>
        <h2>表现亮点</h2>
        <PrintList items={facts.highlights} />
      </section>
      <section>
        <h2>提升建议</h2>
        <PrintList items={facts.improvements} />
      </section>
      {facts.answerReviews.length > 0 ? (
        <section className="review-print-answers">
          <h2>逐题点评</h2>
          <ol>
            {facts.answerReviews.map((item, index) => (
              <li key={index}>
                <p className="review-print-answer-head">
                  <strong>{`${item.score} 分`}</strong>
                  <span>{item.question}</span>
                </p>
                <p>{item.reason}</p>
              </li>
            ))}
          </ol>
        </section>
      ) : null}
      {extra}
      <section className="review-print-transcript">
        <h2>面试文字内容</h2>
        {facts.transcript.map((message, index) => (
          <div key={index} className={message?.role === 'user' ? 'review-print-turn review-print-turn-user' : 'review-print-turn'}>
            <span className="review-print-speaker">{message?.role === 'user' ? '我' : '面试官'}</span>
            <Markdown text={message?.content ?? ''} />
          </div>
        ))}
      </section>
    </article>,
    document.body,
  );
}
