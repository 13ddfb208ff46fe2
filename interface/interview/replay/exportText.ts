// The marks of each spoken answer as text, for the exported review.
import { ESTIMATE_NOTE, markText } from './alignment';
import type { ReplayAnswer } from './answers';

export const TIMELINE_TITLE = '回答时间轴';

/** One line per answer: 第 1 次回答（语速 212 字/分，82 分）：00:03 口头禅「嗯」；00:12 停顿 2.1 秒. */
export function timelineLine(answer: ReplayAnswer): string {
  const facts = [...(answer.pace !== null ? [`语速 ${answer.pace} 字/分`] : []), ...(answer.review ? [`${answer.review.score} 分`] : [])];
  const head = `第 ${answer.number} 次回答${facts.length > 0 ? `（${facts.join('，')}）` : ''}`;
  const marks = answer.timeline.marks.map(markText);
  return `${head}：${marks.length > 0 ? marks.join('；') : '没有停顿和口头禅'}`;
}

/** The lines of all answers and, when any filler word is placed, what its time rests on. */
export function timelineItems(answers: readonly ReplayAnswer[]): string[] {
  const estimated = answers.some((answer) => answer.timeline.marks.some((mark) => mark.kind === 'filler'));
  return [...answers.map(timelineLine), ...(estimated ? [`口头禅的${ESTIMATE_NOTE}`] : [])];
}
