// A practice asked for from outside the question bank (the dashboard's review): the bank opens it when it shows.
import type { RecordId } from '../../../contract/records';

let pending: RecordId | null = null;

export function requestPractice(question: RecordId): void {
  pending = question;
}

/** The question asked for, once; none when nothing is waiting. */
export function takePracticeRequest(): RecordId | null {
  const question = pending;
  pending = null;
  return question;
}
