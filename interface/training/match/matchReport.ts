import type { AnalysisRecord } from '../../../contract/records/training';
import { normaliseTextList } from '../textLists';

export interface RadarDimension {
  title: string;
  score: number;
}

export interface MatchInsightView {
  title: string;
  score: number;
  analysis: string;
}

export interface MatchReportView {
  score: number;
  /** The built-in rules' estimate rather than a model's. */
  estimated: boolean;
  jobTitle: string;
  jobCompany: string;
  coverage: number;
  dimensions: RadarDimension[];
  insights: MatchInsightView[];
  conclusion: string;
  coveredKeywords: string[];
  missingKeywords: string[];
  suggestions: string[];
}

type Loose = Record<string, unknown>;

function isObject(value: unknown): value is Loose {
  return value !== null && typeof value === 'object' && !Array.isArray(value);
}

function numberOr0(value: unknown): number {
  const n = Number(value);
  return Number.isFinite(n) ? n : 0;
}

function textOf(value: unknown): string {
  return value === undefined || value === null ? '' : String(value);
}

/** Radar dimensions from a list of items, an object of title → score, or nothing. */
export function normaliseDimensions(value: unknown): RadarDimension[] {
  if (Array.isArray(value)) {
    return value.map((element) =>
      element !== null && typeof element === 'object'
        ? { title: textOf((element as Loose).title), score: numberOr0((element as Loose).score) }
        : { title: textOf(element), score: 0 },
    );
  }
  if (isObject(value)) {
    return Object.entries(value).map(([title, item]) => ({
      title,
      score: numberOr0(item !== null && typeof item === 'object' ? (item as Loose).score : item),
    }));
  }
  return [];
}

const INSIGHTS = [
  ['competitiveness', '简历竞争力'],
  ['interview_risk', '面试风险预测'],
  ['optimization_impact', '优化提升潜力'],
] as const;

/** The analysis to show: the newest match of the selected job, else the newest match of any job. */
export function chooseMatchAnalysis(analyses: readonly AnalysisRecord[], selectedJob: string): AnalysisRecord | null {
  const matches = analyses.filter((analysis) => analysis.analysis_type === 'match');
  const forJob = matches.find((analysis) => analysis.job !== undefined && analysis.job !== null && String(analysis.job) === selectedJob);
  return forJob ?? matches[0] ?? null;
}

function firstNonEmptyText(...values: unknown[]): string {
  for (const value of values) {
    if (typeof value === 'string' && value.trim() !== '') return value;
  }
  return '';
}

export function buildMatchReport(analysis: AnalysisRecord): MatchReportView {
  const result: Loose = isObject(analysis.result) ? analysis.result : {};
  const suggestions = normaliseTextList(result.suggestions);
  return {
    score: numberOr0(analysis.score),
    estimated: analysis.engine === 'rules',
    jobTitle: textOf(analysis.job_title),
    jobCompany: textOf(analysis.job_company),
    coverage: numberOr0(result.jd_coverage),
    dimensions: normaliseDimensions(result.dimensions),
    insights: INSIGHTS.map(([key, title]) => {
      const insight = result[key];
      return {
        title,
        score: isObject(insight) ? numberOr0(insight.score) : 0,
        analysis: isObject(insight) ? firstNonEmptyText(insight.analysis) || '暂无详细分析' : '暂无详细分析',
      };
    }),
    conclusion: firstNonEmptyText(result.summary, result.analysis) || '报告已生成',
    coveredKeywords: normaliseTextList(result.core_keywords),
    missingKeywords: normaliseTextList(result.missing_keywords),
    suggestions: suggestions.length > 0 ? suggestions : normaliseTextList(result.optimization_suggestions),
  };
}
