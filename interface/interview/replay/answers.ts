import type { AnswerReview, TranscriptMessage } from '../../../contract/records/interviews';
import { measuredAnswers } from '../delivery';
import { takePace, type TakeDelivery } from '../delivery/measure';
import { takeTimeline, type Timeline } from './alignment';

/** A spoken answer as its replay shows it. */
export interface ReplayAnswer {
  /** Position among the user's answers, from 1. */
  number: number;
  text: string;
  take: TakeDelivery;
  timeline: Timeline;
  pace: number | null;
  /** Its score and reason in the review's per-answer judgement, when that has it. */
  review: AnswerReview | null;
}

const QUOTE = /“([^”]+)”/g;
/** Quotes shorter than this say too little to find their answer by. */
const SHORTEST_QUOTE = 4;

function quotesOf(reason: string): string[] {
  return [...reason.matchAll(QUOTE)].map((match) => match[1].replace(/[…\s]+$/u, '').trim()).filter((quote) => [...quote].length >= SHORTEST_QUOTE);
}

interface Answered {
  index: number;
  question: string;
  text: string;
}

const answersIn = (messages: readonly TranscriptMessage[]): Answered[] => {
  let question = '';
  return messages.flatMap((message, index) => {
    const content = String(message?.content ?? '');
    if (message?.role === 'assistant') question = content;
    return message?.role === 'user' ? [{ index, question, text: content }] : [];
  });
};

/**
 * The review of each answer, by the answer's index in the transcript. With one review per answer
 * they are in order; otherwise (answers the review left out or joined) a review belongs to the
 * next answer whose question holds the review's question or whose text holds a quote of its reason.
 */
export function reviewsByAnswer(messages: readonly TranscriptMessage[], reviews: readonly AnswerReview[]): Map<number, AnswerReview> {
  const answers = answersIn(messages);
  const found = new Map<number, AnswerReview>();
  if (reviews.length === answers.length) {
    answers.forEach((answer, position) => found.set(answer.index, reviews[position]));
    return found;
  }
  let next = 0;
  for (const answer of answers) {
    const at = reviews.findIndex(
      (review, position) =>
        position >= next &&
        ((review.question !== '' && answer.question.includes(review.question)) || quotesOf(review.reason).some((quote) => answer.text.includes(quote))),
    );
    if (at < 0) continue;
    found.set(answer.index, reviews[at]);
    next = at + 1;
  }
  return found;
}

/** The answers spoken on this machine whose takes keep their timeline, in order. */
export function replayAnswers(messages: readonly TranscriptMessage[], takes: readonly TakeDelivery[], reviews: readonly AnswerReview[]): ReplayAnswer[] {
  const judged = reviewsByAnswer(messages, reviews);
  return [...measuredAnswers(messages, takes).entries()].flatMap(([index, { number, text, take }]) => {
    const timeline = takeTimeline(text, take);
    return timeline ? [{ number, text, take, timeline, pace: takePace(take), review: judged.get(index) ?? null }] : [];
  });
}
