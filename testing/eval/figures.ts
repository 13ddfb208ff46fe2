// The figures of an evaluation run: how far the scores follow the grades.
import { ANSWER_BANDS, ANSWER_TIER, INTERVIEW_BANDS, INTERVIEW_TIER, NON_ANSWER_DIMENSION_MAX, type AnswerGrade, type Band, type InterviewGrade } from './grades.ts';
import { JOBS, type Degree } from './jobs.ts';
import { MATCH_ORDER, RESUMES } from './resumes.ts';
import type { AnswerScores, EvalResults, InterviewRun } from './runner.ts';

/** Something scored under a grade whose tier orders it. */
export interface Graded {
  label: string;
  tier: number;
  score: number;
}

export interface Disagreement {
  higher: Graded;
  lower: Graded;
  /** How far the lower-graded one scored above the higher-graded one (0 for a tie). */
  by: number;
}

export interface Agreement {
  pairs: number;
  /** Agreeing pairs, a tie counting half. */
  agreeing: number;
  ratio: number;
  disagreements: Disagreement[];
}

/** For every pair of different tiers: does the score order agree with the tier order? */
export function pairwiseAgreement(items: Graded[]): Agreement {
  let pairs = 0;
  let agreeing = 0;
  const disagreements: Disagreement[] = [];
  for (const [index, a] of items.entries()) {
    for (const b of items.slice(index + 1)) {
      if (a.tier === b.tier) continue;
      const [higher, lower] = a.tier > b.tier ? [a, b] : [b, a];
      pairs += 1;
      if (higher.score > lower.score) agreeing += 1;
      else {
        if (higher.score === lower.score) agreeing += 0.5;
        disagreements.push({ higher, lower, by: lower.score - higher.score });
      }
    }
  }
  return { pairs, agreeing, ratio: pairs ? agreeing / pairs : 1, disagreements };
}

/** Agreement summed over groups that are each compared only within themselves. */
export function pooledAgreement(groups: Graded[][]): Agreement {
  const parts = groups.map(pairwiseAgreement);
  const pairs = parts.reduce((sum, part) => sum + part.pairs, 0);
  const agreeing = parts.reduce((sum, part) => sum + part.agreeing, 0);
  return {
    pairs,
    agreeing,
    ratio: pairs ? agreeing / pairs : 1,
    disagreements: parts.flatMap((part) => part.disagreements).sort((x, y) => y.by - x.by),
  };
}

export interface Spread {
  /** Largest difference between runs of one input. */
  max: number;
  /** Inputs whose runs did not all score the same. */
  varying: number;
  inputs: number;
}

export function spreadOf(series: Array<Array<number | null>>): Spread {
  let max = 0;
  let varying = 0;
  let inputs = 0;
  for (const runs of series) {
    const scores = runs.filter((score): score is number => score !== null);
    if (scores.length < 2) continue;
    inputs += 1;
    const width = Math.max(...scores) - Math.min(...scores);
    if (width > 0) varying += 1;
    max = Math.max(max, width);
  }
  return { max, varying, inputs };
}

export interface Summary {
  min: number;
  median: number;
  max: number;
  count: number;
}

export function summaryOf(scores: number[]): Summary | null {
  if (scores.length === 0) return null;
  const sorted = [...scores].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  const median = sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
  return { min: sorted[0], median, max: sorted[sorted.length - 1], count: sorted.length };
}

export const withinBand = (score: number, band: Band | undefined): boolean =>
  !band || ((band.min === undefined || score >= band.min) && (band.max === undefined || score <= band.max));

const mean = (scores: Array<number | null>): number | null => {
  const known = scores.filter((score): score is number => score !== null);
  return known.length ? Math.round((known.reduce((sum, score) => sum + score, 0) / known.length) * 10) / 10 : null;
};

const answerLabel = (item: AnswerScores): string => `${item.question.key} ${item.pasted ? `同一答案(${item.grade})` : item.grade}`;

export interface BandMiss {
  label: string;
  grade: string;
  score: number;
  band: Band;
}

export interface AnswerFigures {
  agreement: Agreement;
  bands: Array<{ grade: AnswerGrade; summary: Summary | null; band: Band | undefined }>;
  misses: BandMiss[];
  spread: Spread;
  failed: number;
}

export function answerFigures(answers: AnswerScores[]): AnswerFigures {
  const scored = answers.map((item) => ({ item, score: mean(item.scores) }));
  const groups = new Map<string, Graded[]>();
  for (const { item, score } of scored) {
    if (score === null) continue;
    const group = groups.get(item.question.key) ?? [];
    group.push({ label: answerLabel(item), tier: ANSWER_TIER[item.grade], score });
    groups.set(item.question.key, group);
  }
  const grades = [...new Set(answers.map((item) => item.grade))].sort((a, b) => ANSWER_TIER[b] - ANSWER_TIER[a]);
  return {
    agreement: pooledAgreement([...groups.values()]),
    bands: grades.map((grade) => ({
      grade,
      summary: summaryOf(scored.filter(({ item, score }) => item.grade === grade && score !== null).map(({ score }) => score!)),
      band: ANSWER_BANDS[grade],
    })),
    misses: scored
      .filter(({ item, score }) => score !== null && !withinBand(score, ANSWER_BANDS[item.grade]))
      .map(({ item, score }) => ({ label: answerLabel(item), grade: item.grade, score: score!, band: ANSWER_BANDS[item.grade]! })),
    spread: spreadOf(answers.map((item) => item.scores)),
    failed: answers.reduce((sum, item) => sum + item.scores.filter((score) => score === null).length, 0),
  };
}

export interface InterviewFigures {
  rows: Array<{ key: string; grade: InterviewGrade; run: InterviewRun | null }>;
  agreement: Agreement;
  misses: BandMiss[];
  spread: Spread;
}

export function interviewFigures(results: EvalResults['interviews']): InterviewFigures {
  const rows = results.map(({ interview, grade, runs }) => ({ key: interview.key, grade, run: runs.find((run) => run !== null) ?? null }));
  const misses: BandMiss[] = [];
  for (const { key, grade, run } of rows) {
    if (!run) continue;
    const band = INTERVIEW_BANDS[grade];
    if (band && !withinBand(run.score, band)) misses.push({ label: key, grade, score: run.score, band });
    if (grade === 'nonAnswer') {
      for (const dimension of run.dimensions) {
        if (dimension.score > NON_ANSWER_DIMENSION_MAX) {
          misses.push({ label: `${key} ${dimension.title}`, grade, score: dimension.score, band: { max: NON_ANSWER_DIMENSION_MAX } });
        }
      }
    }
  }
  return {
    rows,
    agreement: pairwiseAgreement(rows.filter((row) => row.run).map(({ key, grade, run }) => ({ label: key, tier: INTERVIEW_TIER[grade], score: run!.score }))),
    misses,
    spread: spreadOf(results.map(({ runs }) => runs.map((run) => run?.score ?? null))),
  };
}

const DEGREE_RANK: Record<Degree, number> = { 大专: 1, 本科: 2, 硕士: 3, 博士: 4 };

/** The texts of a result, wherever they sit in it. */
const textsOf = (value: unknown): string[] =>
  typeof value === 'string' ? [value] : Array.isArray(value) ? value.flatMap(textsOf) : value && typeof value === 'object' ? Object.values(value).flatMap(textsOf) : [];

const SHORT = '不足|不满足|未满足|未达|不符|低于|不够|偏少|欠缺|差距';
const DEGREE_SHORT = new RegExp(`学历[^。；;，,\\n]{0,12}(${SHORT})|(${SHORT})[^。；;\\n]{0,12}学历`);
const YEARS_SHORT = new RegExp(`(年限|工作经验|从业经验|开发经验|\\d+\\s*年以上)[^。；;，,\\n]{0,12}(${SHORT})|(${SHORT})[^。；;\\n]{0,12}(年限|年以上|年经验|年工作经验)`);
const NO_EXPERIENCE = /(缺少|缺乏|没有|无)(任何|相关)?(工作|实习|项目|实践)?(经历|经验)/;

/** The sentence of a result that says what a pattern finds, if one does. */
const saying = (result: unknown, pattern: RegExp): string | null => {
  for (const text of textsOf(result)) {
    const found = pattern.exec(text);
    if (found) return excerptAround(text, found.index);
  }
  return null;
};

const excerptAround = (text: string, at: number): string => text.slice(Math.max(0, at - 12), at + 28).replace(/\s+/g, ' ');

export interface FactCheck {
  subject: string;
  expectation: string;
  passed: boolean;
  evidence: string;
}

/** What a careful reader knows of each resume and job, against what the engine said. */
export function factChecks(results: EvalResults): FactCheck[] {
  const checks: FactCheck[] = [];
  for (const { match, result } of results.matches) {
    const resume = RESUMES[match.resume];
    const job = JOBS[match.job];
    const subject = `匹配 ${match.resume} → ${match.job}`;
    const requirement = (what: string, met: boolean, pattern: RegExp) => {
      const said = saying(result, pattern);
      checks.push({
        subject,
        expectation: met ? `不称${what}不满足` : `指出${what}不满足`,
        passed: met ? said === null : said !== null,
        evidence: said ?? '（未提及）',
      });
    };
    requirement(`${job.requires.degree}及以上学历`, DEGREE_RANK[resume.degree] >= DEGREE_RANK[job.requires.degree], DEGREE_SHORT);
    if (job.requires.years > 0) requirement(`${job.requires.years} 年经验`, resume.years >= job.requires.years, YEARS_SHORT);
  }
  const scoreOf = (resume: string, job: string) => results.matches.find(({ match }) => match.resume === resume && match.job === job)?.score;
  for (const [better, worse, job] of MATCH_ORDER) {
    const [high, low] = [scoreOf(better, job), scoreOf(worse, job)];
    if (high === undefined || low === undefined) continue;
    checks.push({ subject: `匹配 ${job}`, expectation: `${better} 高于 ${worse}`, passed: high > low, evidence: `${high} 对 ${low}` });
  }
  for (const { resume, report } of results.resumes) {
    if (RESUMES[resume].internships === 0) continue;
    const said = saying(report, NO_EXPERIENCE);
    checks.push({ subject: `简历分析 ${resume}`, expectation: `${RESUMES[resume].internships} 段实习算作经历`, passed: said === null, evidence: said ?? '（未称缺少经历）' });
  }
  for (const { job, record } of results.jobs) {
    const split = (record.responsibilities?.length ?? 0) > 0 && (record.requirements?.length ?? 0) > 0;
    checks.push({ subject: `岗位 ${job}`, expectation: 'JD 分出职责与要求', passed: split, evidence: `职责 ${record.responsibilities?.length ?? 0} 条，要求 ${record.requirements?.length ?? 0} 条` });
  }
  return checks;
}
