import { describe, expect, it } from 'vitest';
import type { AnalysisRecord, InterviewRecord, QuestionRecord, TokenUsageReport } from '../../../contract/records';
import { quotaFigures, readReport, sourceLabel, substituteReport, usageRows } from './report';

describe('sourceLabel', () => {
  it.each([
    ['resume_analysis', 'AI分析简历'],
    ['job_match', '岗位匹配度'],
    ['resume_optimize', 'AI智能优化'],
    ['job_collect', 'AI采集'],
    ['jd_organize', 'JD智能整理'],
    ['question_generate', '生成面试题'],
    ['interview_chat', '模拟面试'],
    ['interview_review', '面试复盘'],
    ['smart_answer', '智能回答'],
    ['voice_clone', 'voice_clone'],
    ['constructor', 'constructor'],
    ['', '其他'],
    [undefined, '其他'],
    [null, '其他'],
  ])('%s → %s', (source, label) => {
    expect(sourceLabel(source)).toBe(label);
  });
});

describe('readReport', () => {
  it('counts absent numbers as 0 and absent lists as empty', () => {
    for (const report of [{}, null, undefined, { total: null, items: null, daily: 'x' }] as TokenUsageReport[]) {
      expect(readReport(report)).toEqual({ total: 0, interview_seconds: 0, interview_count: 0, items: [], daily: [] });
    }
  });

  it('keeps the items in the report order and fills their gaps', () => {
    const report = { total: 1500, items: [{ source: 'smart_answer', total: 200 }, { total: 1300 }, null], daily: [{ date: '2026-05-01' }] };
    expect(readReport(report as TokenUsageReport)).toEqual({
      total: 1500,
      interview_seconds: 0,
      interview_count: 0,
      items: [
        { source: 'smart_answer', total: 200 },
        { source: '', total: 1300 },
      ],
      daily: [{ date: '2026-05-01', total: 0 }],
    });
  });
});

describe('substituteReport', () => {
  const interview = (id: number, status: string, duration_seconds?: number): InterviewRecord => ({ id, status, duration_seconds });

  it('sums the completed interviews and counts only features with records', () => {
    const interviews = [interview(1, 'completed', 300), interview(2, 'in_progress', 999), interview(3, 'completed', 420)];
    const report = substituteReport([], interviews, []);
    expect(report).toEqual({
      total: 0,
      interview_seconds: 720,
      interview_count: 2,
      items: [{ source: 'interview_review', total: 2 }],
      daily: [],
    });
    expect(usageRows(report.items)).toEqual([{ label: '面试复盘', total: 2, share: 1 }]);
  });

  it('counts analyses by type and every question, in the fixed order', () => {
    const analyses: AnalysisRecord[] = ['match', 'resume', 'job', 'match'].map((analysis_type, id) => ({ id, analysis_type }));
    const questions: QuestionRecord[] = [1, 2, 3].map((id) => ({ id, content: 'q' }));
    expect(substituteReport(analyses, [interview(1, 'completed')], questions).items).toEqual([
      { source: 'resume_analysis', total: 1 },
      { source: 'job_match', total: 2 },
      { source: 'question_generate', total: 3 },
      { source: 'interview_review', total: 1 },
    ]);
  });
});

describe('quotaFigures', () => {
  it('never gives a negative remainder and reads no quota as zeros', () => {
    expect(quotaFigures({ token_used: 12000, token_limit: 10000, interview_minutes_remaining: 5 })).toEqual({ remaining: 0, minutes: 5, used: 12000, limit: 10000 });
    expect(quotaFigures({ token_used: 2500, token_limit: 10000 })).toMatchObject({ remaining: 7500, minutes: 0 });
    expect(quotaFigures(null)).toEqual({ remaining: 0, minutes: 0, used: 0, limit: 0 });
  });
});

describe('usageRows', () => {
  it('measures every bar against the largest item', () => {
    expect(usageRows([{ source: 'a', total: 50 }, { source: 'job_match', total: 200 }]).map((row) => [row.label, row.share])).toEqual([
      ['a', 0.25],
      ['岗位匹配度', 1],
    ]);
  });

  it('keeps the bars empty when every item is 0', () => {
    expect(usageRows([{ source: 'a', total: 0 }])[0].share).toBe(0);
    expect(usageRows([])).toEqual([]);
  });
});
