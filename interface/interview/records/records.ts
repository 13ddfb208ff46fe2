import type { AnalysisRecord, AnswerReview, InterviewRecord, QuestionRecord, ReviewDimension, TranscriptMessage } from '../../../contract/records';
import { formatDateTime, formatDuration } from '../../shell/widgets/text';

export const RECORDS_PER_PAGE = 8;

export const interviewTitle = (record: InterviewRecord): string => record.job_title || '综合面试';

/** A current page beyond the last one becomes the last one, so a deletion never leaves a blank page. */
export function shownPage(page: number, total: number): number {
  return Math.max(1, Math.min(page, Math.ceil(total / RECORDS_PER_PAGE)));
}

export function recordsOfPage(records: readonly InterviewRecord[], page: number): InterviewRecord[] {
  const start = (page - 1) * RECORDS_PER_PAGE;
  return records.slice(start, start + RECORDS_PER_PAGE);
}

export interface SummaryTile {
  label: string;
  value: number;
}

export function summaryTiles(interviews: readonly InterviewRecord[], analyses: readonly AnalysisRecord[], questions: readonly QuestionRecord[]): SummaryTile[] {
  return [
    { label: '面试记录', value: interviews.length },
    { label: '分析记录', value: analyses.length },
    { label: '练习题目', value: questions.filter((q) => (Number(q.practice_count) || 0) > 0).length },
    { label: '收藏题目', value: questions.filter((q) => Boolean(q.is_favorite)).length },
  ];
}

/** One line of the list: creation time and duration. */
export function entryLine(record: InterviewRecord): string {
  return `${formatDateTime(record.create_datetime)} · ${formatDuration(record.duration_seconds ?? 0)}`;
}

export const statusText = (record: InterviewRecord): string => (record.status === 'completed' ? '已复盘' : '进行中');

export interface ReviewFacts {
  title: string;
  score: number;
  duration: string;
  messages: number;
  answers: number;
  headLine: string;
  dimensions: ReviewDimension[];
  summary: string;
  highlights: string[];
  improvements: string[];
  /** Each answered question with its score and the reason, quoting the answer. */
  answerReviews: AnswerReview[];
  /** The review is the built-in rules' estimate, not a model's. */
  estimated: boolean;
  transcript: TranscriptMessage[];
}

const listOf = <T,>(value: unknown): T[] => (Array.isArray(value) ? (value as T[]) : []);

const textOf = (value: unknown): string => (typeof value === 'string' ? value : value == null ? '' : String(value));

function answerReviewsOf(value: unknown): AnswerReview[] {
  return listOf<unknown>(value)
    .filter((item): item is Partial<AnswerReview> => typeof item === 'object' && item !== null)
    .map((item) => ({ question: textOf(item.question).trim(), score: Number(item.score) || 0, reason: textOf(item.reason).trim() }))
    .filter((item) => item.question !== '' || item.reason !== '');
}

/** Everything the review shows, read from the record alone; absent parts count as empty or 0. */
export function reviewFacts(record: InterviewRecord): ReviewFacts {
  const review = record.review ?? {};
  const transcript = listOf<TranscriptMessage>(record.transcript);
  const messages = transcript.length;
  const answers = transcript.filter((message) => message?.role === 'user').length;
  const duration = formatDuration(record.duration_seconds ?? 0);
  return {
    title: interviewTitle(record),
    score: Number(record.score) || 0,
    duration,
    messages,
    answers,
    headLine: `${duration} · ${messages} 条对话 · ${answers} 次回答`,
    dimensions: listOf<ReviewDimension>(review.dimensions).map((dimension) => ({ ...dimension, score: Number(dimension.score) || 0 })),
    summary: review.summary || '正在分析生成数据中',
    highlights: listOf<string>(review.highlights),
    improvements: listOf<string>(review.improvements),
    answerReviews: answerReviewsOf(review.answer_reviews),
    estimated: record.engine === 'rules',
    transcript,
  };
}
