import { describe, expect, it } from 'vitest';
import type { AnalysisRecord } from '../../../contract/records/training';
import { buildMatchReport, chooseMatchAnalysis, normaliseDimensions } from './matchReport';

describe('normaliseDimensions', () => {
  it.each([
    ['a list of objects taken unchanged', [{ title: '技能', score: 80 }, { title: '经验', score: 70 }], [{ title: '技能', score: 80 }, { title: '经验', score: 70 }]],
    ['a list with plain elements', ['沟通', 5, null], [{ title: '沟通', score: 0 }, { title: '5', score: 0 }, { title: '', score: 0 }]],
    ['an object of numbers and nested scores', { 技能: 80, 经验: { score: 70 } }, [{ title: '技能', score: 80 }, { title: '经验', score: 70 }]],
    ['object values that are not numbers', { 学历: 'abc', 项目: '65', 其他: null }, [{ title: '学历', score: 0 }, { title: '项目', score: 65 }, { title: '其他', score: 0 }]],
    ['a number', 7, []],
    ['null', null, []],
    ['a text', '技能', []],
  ])('%s', (_name, value, expected) => {
    expect(normaliseDimensions(value)).toEqual(expected);
  });
});

describe('chooseMatchAnalysis', () => {
  const analyses: AnalysisRecord[] = [
    { id: 1, analysis_type: 'resume', job: 9 },
    { id: 2, analysis_type: 'match', job: 5, job_title: '后端' },
    { id: 3, analysis_type: 'match', job: 9, job_title: '前端' },
    { id: 4, analysis_type: 'match', job: 9, job_title: '前端（旧）' },
  ];

  it.each([
    ['the newest match of the selected job, compared as text', '9', 3],
    ['the newest match of any job when the selected has none', '77', 2],
    ['the newest match with no selection', '', 2],
  ])('%s', (_name, selected, id) => {
    expect(chooseMatchAnalysis(analyses, selected)?.id).toBe(id);
  });

  it('gives nothing without a match analysis', () => {
    expect(chooseMatchAnalysis([{ analysis_type: 'job', job: 1 }], '1')).toBeNull();
  });
});

describe('buildMatchReport', () => {
  it('reads a result that is not an object as an empty one', () => {
    const report = buildMatchReport({ analysis_type: 'match', score: 61, job_title: '前端', result: 'oops' as never });
    expect(report.coverage).toBe(0);
    expect(report.dimensions).toEqual([]);
    expect(report.insights).toEqual([
      { title: '简历竞争力', score: 0, analysis: '暂无详细分析' },
      { title: '面试风险预测', score: 0, analysis: '暂无详细分析' },
      { title: '优化提升潜力', score: 0, analysis: '暂无详细分析' },
    ]);
    expect(report.conclusion).toBe('报告已生成');
    expect(report.suggestions).toEqual([]);
  });

  it('reads every member of a full result', () => {
    const report = buildMatchReport({
      analysis_type: 'match',
      score: 82,
      job_title: '前端工程师',
      job_company: '知行',
      result: {
        jd_coverage: 64,
        dimensions: { 技能: 80 },
        competitiveness: { score: 75, analysis: '强' },
        interview_risk: { score: 30 },
        summary: '',
        analysis: '整体匹配',
        core_keywords: 'React、TypeScript，Vite',
        missing_keywords: ['Kubernetes'],
        optimization_suggestions: '补充项目\n量化成果',
      },
    });
    expect(report).toMatchObject({
      score: 82,
      jobTitle: '前端工程师',
      jobCompany: '知行',
      coverage: 64,
      dimensions: [{ title: '技能', score: 80 }],
      conclusion: '整体匹配',
      coveredKeywords: ['React', 'TypeScript', 'Vite'],
      missingKeywords: ['Kubernetes'],
      suggestions: ['补充项目', '量化成果'],
    });
    expect(report.insights.map((insight) => [insight.score, insight.analysis])).toEqual([
      [75, '强'],
      [30, '暂无详细分析'],
      [0, '暂无详细分析'],
    ]);
  });

  it('prefers suggestions over optimization_suggestions', () => {
    const report = buildMatchReport({ result: { suggestions: ['甲'], optimization_suggestions: ['乙'] } });
    expect(report.suggestions).toEqual(['甲']);
  });
});
