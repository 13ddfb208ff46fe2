import type { TranscriptMessage } from '../../../contract/records/interviews';
import { answerKey, fillersPerHundred, longestPause, paceBand, paceOf, seconds, takePace, type PaceBand, type TakeDelivery } from './measure';

export interface MeasuredAnswer {
  /** Position among the user's answers, from 1. */
  number: number;
  text: string;
  take: TakeDelivery;
}

/**
 * The takes that became answers, matched by their text (as sent, when it was corrected) in order;
 * takes whose text was cleared and spoken again, and typed answers, match nothing.
 */
export function measuredAnswers(messages: readonly TranscriptMessage[], takes: readonly TakeDelivery[]): Map<number, MeasuredAnswer> {
  const found = new Map<number, MeasuredAnswer>();
  let next = 0;
  let number = 0;
  messages.forEach((message, index) => {
    if (message?.role !== 'user') return;
    number += 1;
    const text = String(message.content ?? '');
    const key = answerKey(text);
    const at = takes.findIndex((take, position) => position >= next && (take.sentKey ?? take.key) === key);
    if (at < 0) return;
    next = at + 1;
    found.set(index, { number, text, take: takes[at] });
  });
  return found;
}

export interface PacePoint {
  number: number;
  pace: number;
}

export interface QuotedAnswer {
  number: number;
  excerpt: string;
  figure: string;
}

export interface DeliverySummary {
  answers: number;
  pace: number | null;
  band: PaceBand | null;
  pauses: number;
  longestPauseMs: number;
  fillers: number;
  fillersPerHundred: number;
  quietAnswers: number;
  points: PacePoint[];
  mostPauses: QuotedAnswer | null;
  mostFillers: QuotedAnswer | null;
  tips: string[];
}

const EXCERPT_CHARS = 40;
const excerpt = (text: string) => {
  const flat = text.replace(/\s+/g, ' ').trim();
  return [...flat].length > EXCERPT_CHARS ? `${[...flat].slice(0, EXCERPT_CHARS).join('')}…` : flat;
};

/** The answer with most of something, the earlier one on a tie; none when nobody has any. */
function most(answers: readonly MeasuredAnswer[], amount: (answer: MeasuredAnswer) => number): MeasuredAnswer | null {
  return answers.reduce<MeasuredAnswer | null>((best, answer) => (amount(answer) > (best ? amount(best) : 0) ? answer : best), null);
}

function topFillerWords(answers: readonly MeasuredAnswer[]): string[] {
  const totals: Record<string, number> = {};
  answers.forEach(({ take }) => Object.entries(take.fillerWords).forEach(([word, times]) => (totals[word] = (totals[word] ?? 0) + Number(times))));
  return Object.entries(totals)
    .sort((a, b) => b[1] - a[1])
    .slice(0, 2)
    .map(([word]) => `「${word}」`);
}

/**
 * Pace over the whole interview: the units over the speaking time of the answers that have a pace of
 * their own, not the mean of the answers' paces; quiet and unmeasurable takes stay out of it.
 */
export function summarise(answers: readonly MeasuredAnswer[]): DeliverySummary {
  const units = answers.reduce((sum, { take }) => sum + take.units, 0);
  const paced = answers.filter(({ take }) => takePace(take) !== null);
  const pace = paceOf(
    paced.reduce((sum, { take }) => sum + take.units, 0),
    paced.reduce((sum, { take }) => sum + take.speakingMs, 0),
  );
  const pauses = answers.reduce((sum, { take }) => sum + take.pausesMs.length, 0);
  const longestPauseMs = Math.max(0, ...answers.map(({ take }) => longestPause(take)));
  const fillers = answers.reduce((sum, { take }) => sum + take.fillers, 0);
  const perHundred = fillersPerHundred(fillers, units);
  const quietAnswers = answers.filter(({ take }) => take.quiet).length;
  const points = answers.flatMap(({ number, take }) => {
    const own = takePace(take);
    return own === null ? [] : [{ number, pace: own }];
  });
  const pausing = most(answers, ({ take }) => take.pausesMs.length);
  const filling = most(answers, ({ take }) => take.fillers);
  const summary: DeliverySummary = {
    answers: answers.length,
    pace,
    band: pace === null ? null : paceBand(pace),
    pauses,
    longestPauseMs,
    fillers,
    fillersPerHundred: perHundred,
    quietAnswers,
    points,
    mostPauses: pausing && {
      number: pausing.number,
      excerpt: excerpt(pausing.text),
      figure: `停顿 ${pausing.take.pausesMs.length} 次，最长 ${seconds(longestPause(pausing.take))} 秒`,
    },
    mostFillers: filling && { number: filling.number, excerpt: excerpt(filling.text), figure: `口头禅 ${filling.take.fillers} 次` },
    tips: [],
  };
  summary.tips = tipsFor(summary, topFillerWords(answers));
  return summary;
}

/** Fillers per hundred characters above this are worth working on. */
const MANY_FILLERS = 2;
/** A pause this long reads as being stuck. */
const LONG_PAUSE_MS = 3000;

function tipsFor(summary: DeliverySummary, fillerWords: string[]): string[] {
  const tips: string[] = [];
  const { pace, band, pauses, longestPauseMs, answers } = summary;
  if (pace !== null && band === '偏快') {
    tips.push(`语速偏快（平均 ${pace} 字/分）：每讲完一个要点停顿半拍，把语速放到 260 字/分以内，让面试官跟得上关键数据。`);
  } else if (pace !== null && band === '偏慢') {
    tips.push(`语速偏慢（平均 ${pace} 字/分）：开口前先想好“结论—理由—例子”三步，边想边说会拖慢节奏，目标 180 字/分以上。`);
  }
  if (pauses > 0 && (pauses >= answers || longestPauseMs >= LONG_PAUSE_MS)) {
    tips.push(`共停顿 ${pauses} 次，最长 ${seconds(longestPauseMs)} 秒：先用一句话给出结论再展开；卡住时复述问题或说“我想一下”，比沉默更自然。`);
  }
  if (summary.fillersPerHundred >= MANY_FILLERS) {
    tips.push(`口头禅每百字 ${summary.fillersPerHundred} 次，最常见的是${fillerWords.join('和')}：把它们换成短暂的停顿，练习时录音回听最容易改掉。`);
  }
  if (summary.quietAnswers > 0) tips.push(`有 ${summary.quietAnswers} 次回答音量偏低：靠近麦克风、抬高音量，声音有力会显得更自信。`);
  if (tips.length < 2 && pace !== null && band === '适中') tips.push(`语速适中（平均 ${pace} 字/分），保持这个节奏，重点处可以适当放慢加以强调。`);
  if (tips.length < 2 && summary.fillersPerHundred < MANY_FILLERS) tips.push('口头禅很少，表达干净；继续用“总—分—总”的结构让回答更有条理。');
  if (tips.length < 2 && pauses === 0) tips.push('回答连贯，没有长时间停顿；可以在关键结论前有意停一下，突出重点。');
  return tips.slice(0, 3);
}
