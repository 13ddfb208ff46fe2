// The name offered when a review is saved: 面试复盘-{job title}-{date}.{ext}.
import type { InterviewRecord } from '../../../service/records';
import { interviewTitle } from '../records';

const pad2 = (n: number) => String(n).padStart(2, '0');

/** The interview's day (local time) as YYYY-MM-DD; today when the record has no readable stamp. */
export function reviewDate(record: InterviewRecord, now: Date = new Date()): string {
  const stamp = record.create_datetime ? new Date(record.create_datetime) : now;
  const day = Number.isNaN(stamp.getTime()) ? now : stamp;
  return `${day.getFullYear()}-${pad2(day.getMonth() + 1)}-${pad2(day.getDate())}`;
}

// Separators and control characters never reach a file name; the host cleans again on its side.
const unsafe = /[\\/:*?"<>|\u0000-\u001f\u007f]+/g;

export function reviewFileName(record: InterviewRecord, extension: 'pdf' | 'md', now?: Date): string {
  const title = interviewTitle(record).replace(unsafe, '-').replace(/\s+/g, ' ').trim() || '综合面试';
  return `面试复盘-${title}-${reviewDate(record, now)}.${extension}`;
}
