// The name offered when a review is saved: 面试复盘-{job title}-{date}.{ext}.
import type { InterviewRecord } from '../../../../contract/records/interviews';
import { interviewTitle } from '../records';

const pad2 = (n: number) => String(n).padStart(2, '0');

/** The interview's day (local time) as YYYY-MM-DD; today when the record has no readable stamp. */
export function reviewDate(record: InterviewRecord, now: Date = new Date()): string {
  const stamp = record.create_datetime ? new Date(record.create_datetime) : now;
  const day = Number.isNaN(stamp.getTime()) ? now : stamp;
  return `${day.getFullYear()}-${pad2(day.getMonth() + 1)}-${pad2(day.getDate())}`;
}

// Separators and control characters never reach a file name; the host cleans again on its side.
// eslint-disable-next-line no-control-regex -- the control characters are what this removes
const unsafe = /[\\/:*?"<>|\u0000-\u001f\u007f]+/g;

/** The host keeps at most this many UTF-8 bytes of a name before its extension and cuts the rest from the end. */
export const NAME_STEM_BYTES = 200;

const utf8Bytes = (text: string) => new TextEncoder().encode(text).length;

// A long title is shortened here, so that the date at the name's end is never what gets cut.
function fitTitle(title: string, bytes: number): string {
  if (utf8Bytes(title) <= bytes) return title;
  const kept: string[] = [];
  let used = utf8Bytes('…');
  for (const char of title) {
    used += utf8Bytes(char);
    if (used > bytes) break;
    kept.push(char);
  }
  return `${kept.join('').replace(/[\s-]+$/, '')}…`;
}

export function reviewFileName(record: InterviewRecord, extension: 'pdf' | 'md', now?: Date): string {
  const title = interviewTitle(record).replace(unsafe, '-').replace(/\s+/g, ' ').trim() || '综合面试';
  const date = reviewDate(record, now);
  const frame = `面试复盘--${date}`;
  return `面试复盘-${fitTitle(title, NAME_STEM_BYTES - utf8Bytes(frame))}-${date}.${extension}`;
}
