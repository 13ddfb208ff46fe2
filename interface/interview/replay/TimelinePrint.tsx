import type { ReplayAnswer } from './answers';
import { TIMELINE_TITLE, timelineItems } from './exportText';

/** The answers' marks on paper. */
export function TimelinePrint({ answers }: { answers: readonly ReplayAnswer[] }) {
  if (answers.length === 0) return null;
  return (
    <section>
      <h2>{TIMELINE_TITLE}</h2>
      <ul>
        {timelineItems(answers).map((item, index) => (
          <li key={index}>{item}</li>
        ))}
      </ul>
    </section>
  );
}
