// How a simulated candidate takes the interviewer's turns: answer the question with the prepared answer
// that fits it best, add to the last answer when asked for more or asked again, and stop once the
// interviewer has closed.
import type { EvalInterview, PreparedAnswer } from './interviews.ts';

/** A closing remark rather than a question: nothing in it is asked, and it speaks of the end. */
export const isClosing = (message: string): boolean => !/[?？]/.test(message) && /到这里|结束|再见/.test(message);

/** A request for more on the answer just given. */
const asksForMore = (message: string): boolean => /具体|展开|详细|细节|举个例子|再说说|补充|换个角度/.test(message);

const hits = (text: string, answer: PreparedAnswer): number =>
  answer.topics.filter((topic) => text.toLowerCase().includes(topic.toLowerCase())).length;

/** The unused answer whose topics the text names most often; null when it names none. */
function bestFit(text: string, answers: PreparedAnswer[], used: Set<number>): number | null {
  let best: number | null = null;
  let bestHits = 0;
  for (const [index, answer] of answers.entries()) {
    const found = used.has(index) ? 0 : hits(text, answer);
    if (found > bestHits) [best, bestHits] = [index, found];
  }
  return best;
}

export interface Candidate {
  /** What the candidate says to the interviewer's message; null when they have nothing left to say. */
  reply(message: string): string | null;
}

export function candidate(interview: EvalInterview): Candidate {
  const { answers } = interview;
  const used = new Set<number>();
  const detailed = new Set<number>();
  const followUps = [...(interview.followUps ?? [])];
  let last: number | null = null;
  const give = (index: number) => {
    used.add(index);
    last = index;
    return answers[index].text;
  };
  return {
    reply(message) {
      const fit = bestFit(message, answers, used);
      if (fit !== null) return give(fit);
      // Still on the subject of the last answer (asked again, or asked for more): add to it.
      if (asksForMore(message) || (last !== null && hits(message, answers[last]) > 0)) {
        if (last !== null && answers[last].detail && !detailed.has(last)) {
          detailed.add(last);
          return answers[last].detail!;
        }
        if (followUps.length) return followUps.shift()!;
      }
      const next = answers.findIndex((answer, index) => !used.has(index) && !answer.reserved);
      return next >= 0 ? give(next) : null;
    },
  };
}
