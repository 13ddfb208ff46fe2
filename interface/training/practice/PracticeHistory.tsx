import { useState } from 'react';
import { BulletList, DetailSection, Markdown } from '../../shell/widgets';
import { attemptTime, scoreText, type HistoryEntry } from './history';

interface PracticeHistoryProps {
  /** Newest first. */
  entries: HistoryEntry[];
  /** The answer as it stands in the dialog now. */
  answer: string;
}

const listOf = (value: unknown): string[] => (Array.isArray(value) ? value.map((item) => String(item)) : []);

/** "历次练习": every analysed attempt; choosing one shows it beside the current answer. */
export function PracticeHistory({ entries, answer }: PracticeHistoryProps) {
  const [chosenAt, setChosenAt] = useState<string | null>(null);
  const chosen = entries.find((entry) => entry.at === chosenAt) ?? null;
  return (
    <DetailSection title="历次练习">
      <ul className="practice-history">
        {entries.map((entry) => (
          <li key={entry.at}>
            <button
              type="button"
              className="practice-history-entry"
              aria-pressed={entry.at === chosenAt}
              onClick={() => setChosenAt(entry.at === chosenAt ? null : entry.at)}
            >
              <span className="muted">{attemptTime(entry.at)}</span>
              <strong className={entry.change === null ? '' : entry.change > 0 ? 'practice-up' : entry.change < 0 ? 'practice-down' : ''}>
                {scoreText(entry)}
              </strong>
            </button>
          </li>
        ))}
      </ul>
      {chosen ? (
        <div className="practice-compare">
          <section aria-label="当前回答">
            <h5 className="practice-subheading">当前回答</h5>
            {answer.trim() ? <Markdown text={answer} /> : <p className="muted">暂未填写回答</p>}
          </section>
          <section aria-label={`${attemptTime(chosen.at)} 的回答`}>
            <h5 className="practice-subheading">{`${attemptTime(chosen.at)} 的回答 · ${chosen.score === null ? '未评分' : `${chosen.score} 分`}`}</h5>
            <Markdown text={chosen.answer} />
            {chosen.analysis.summary ? <p className="practice-summary">{chosen.analysis.summary}</p> : null}
            <BulletList items={listOf(chosen.analysis.strengths)} />
            <BulletList items={listOf(chosen.analysis.suggestions)} />
          </section>
        </div>
      ) : null}
    </DetailSection>
  );
}
