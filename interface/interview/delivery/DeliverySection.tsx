import { useMemo } from 'react';
import type { InterviewRecord, TranscriptMessage } from '../../../contract/records/interviews';
import { BulletList, DetailSection, StatTile } from '../../shell/widgets';
import { measuredAnswers, summarise, type DeliverySummary, type QuotedAnswer } from './answers';
import { seconds } from './measure';
import { PaceChart } from './PaceChart';
import { useTakes } from './useTakes';
import './delivery.css';

interface Quote {
  label: string;
  answer: QuotedAnswer;
}

/** The answer with most pauses and the one with most fillers; one quote when they are the same answer. */
export function quotesOf({ mostPauses, mostFillers }: DeliverySummary): Quote[] {
  if (mostPauses && mostFillers && mostPauses.number === mostFillers.number) {
    return [{ label: '停顿和口头禅最多', answer: { ...mostPauses, figure: `${mostPauses.figure}；${mostFillers.figure}` } }];
  }
  return [...(mostPauses ? [{ label: '停顿最多', answer: mostPauses }] : []), ...(mostFillers ? [{ label: '口头禅最多', answer: mostFillers }] : [])];
}

/** How the answers of an interview taken on this machine were spoken; nothing for interviews without figures. */
export function DeliverySection({ record }: { record: InterviewRecord }) {
  const takes = useTakes(record.id);
  const summary = useMemo(() => {
    const transcript = Array.isArray(record.transcript) ? (record.transcript as TranscriptMessage[]) : [];
    const answers = [...measuredAnswers(transcript, takes).values()];
    return answers.length === 0 ? null : summarise(answers);
  }, [record.transcript, takes]);
  if (!summary) return null;
  const quotes = quotesOf(summary);
  return (
    <DetailSection title="表达分析">
      <div className="delivery-tiles">
        <StatTile label="平均语速" value={summary.pace ?? '—'} suffix={summary.band ? `字/分 · ${summary.band}` : undefined} />
        <StatTile label="停顿" value={summary.pauses} suffix={summary.pauses > 0 ? `次 · 最长 ${seconds(summary.longestPauseMs)} 秒` : '次'} />
        <StatTile label="口头禅" value={summary.fillers} suffix={`次 · 每百字 ${summary.fillersPerHundred}`} />
        <StatTile label="已分析回答" value={summary.answers} suffix={summary.quietAnswers > 0 ? `次 · ${summary.quietAnswers} 次音量偏低` : '次'} />
      </div>
      {summary.points.length > 0 ? <PaceChart points={summary.points} /> : null}
      {quotes.length > 0 ? (
        <ul className="delivery-quotes">
          {quotes.map((quote) => (
            <li key={quote.label}>
              <span className="delivery-quote-head">{`${quote.label}：第 ${quote.answer.number} 次回答（${quote.answer.figure}）`}</span>
              <q>{quote.answer.excerpt}</q>
            </li>
          ))}
        </ul>
      ) : null}
      <BulletList items={summary.tips} />
    </DetailSection>
  );
}
