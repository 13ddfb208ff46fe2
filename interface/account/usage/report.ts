import type {
  AnalysisRecord,
  InterviewRecord,
  QuestionRecord,
  QuotaRecord,
  TokenUsageDay,
  TokenUsageItem,
  TokenUsageReport,
} from '../../../contract/records';

export interface UsageItem {
  source: string;
  total: number;
}

export interface UsageDay {
  date: string;
  total: number;
}

/** A usage report with every member present. */
export interface UsageReport {
  total: number;
  interview_seconds: number;
  interview_count: number;
  items: UsageItem[];
  daily: UsageDay[];
}

const LABELS: Record<string, string> = {
  resume_analysis: 'AI分析简历',
  job_match: '岗位匹配度',
  resume_optimize: 'AI智能优化',
  job_collect: 'AI采集',
  jd_organize: 'JD智能整理',
  question_generate: '生成面试题',
  interview_chat: '模拟面试',
  interview_review: '面试复盘',
  smart_answer: '智能回答',
};

/** The feature's name for a usage source; an unknown source is shown as it came. */
export function sourceLabel(source: unknown): string {
  const text = typeof source === 'string' ? source : source === undefined || source === null ? '' : String(source);
  if (!text) return '其他';
  return Object.hasOwn(LABELS, text) ? LABELS[text] : text;
}

const figure = (value: unknown): number => {
  const n = Number(value);
  return Number.isFinite(n) ? n : 0;
};

const list = <T>(value: unknown): T[] => (Array.isArray(value) ? (value as T[]) : []);

/** The service's report with absent numbers as 0 and absent lists as empty. */
export function readReport(report: TokenUsageReport | null | undefined): UsageReport {
  const source: TokenUsageReport = report !== null && typeof report === 'object' ? report : {};
  return {
    total: figure(source.total),
    interview_seconds: figure(source.interview_seconds),
    interview_count: figure(source.interview_count),
    items: list<TokenUsageItem | null>(source.items)
      .filter((item): item is TokenUsageItem => item !== null && typeof item === 'object')
      .map((item) => ({ source: typeof item.source === 'string' ? item.source : '', total: figure(item.total) })),
    daily: list<TokenUsageDay | null>(source.daily)
      .filter((day): day is TokenUsageDay => day !== null && typeof day === 'object')
      .map((day) => ({ date: typeof day.date === 'string' ? day.date : '', total: figure(day.total) })),
  };
}

/** Counts of the user's own records, standing in when the service has no usage report. */
export function substituteReport(analyses: AnalysisRecord[], interviews: InterviewRecord[], questions: QuestionRecord[]): UsageReport {
  const completed = interviews.filter((interview) => interview.status === 'completed');
  const counts: UsageItem[] = [
    { source: 'resume_analysis', total: analyses.filter((analysis) => analysis.analysis_type === 'resume').length },
    { source: 'job_match', total: analyses.filter((analysis) => analysis.analysis_type === 'match').length },
    { source: 'question_generate', total: questions.length },
    { source: 'interview_review', total: completed.length },
  ];
  return {
    total: 0,
    interview_seconds: completed.reduce((sum, interview) => sum + figure(interview.duration_seconds), 0),
    interview_count: completed.length,
    items: counts.filter((item) => item.total > 0),
    daily: [],
  };
}

export interface QuotaFigures {
  remaining: number;
  minutes: number;
  used: number;
  limit: number;
}

/** The quota tiles' figures; no quota reads as zeros and the remainder never goes below 0. */
export function quotaFigures(quota: QuotaRecord | null): QuotaFigures {
  const used = figure(quota?.token_used);
  const limit = figure(quota?.token_limit);
  return { remaining: Math.max(0, limit - used), minutes: figure(quota?.interview_minutes_remaining), used, limit };
}

export interface UsageRow {
  label: string;
  total: number;
  /** Bar length as a share of the largest item, 0 to 1. */
  share: number;
}

/** One row per item in the report's order, bars measured against the largest item. */
export function usageRows(items: UsageItem[]): UsageRow[] {
  const largest = Math.max(1, ...items.map((item) => item.total));
  return items.map((item) => ({ label: sourceLabel(item.source), total: item.total, share: Math.max(0, item.total) / largest }));
}
