import { describe, expect, it } from 'vitest';
import type { InterviewRecord, JobRecord, QuestionRecord } from '../../../contract/records';
import { searchRecords } from './search';

const job = (id: number, jd: string, company?: string): JobRecord => ({ id, title: `岗位${id}`, company, jd_text: jd });
const question = (id: number, guide: string): QuestionRecord => ({ id, content: `问题${id}`, answer_guide: guide });

describe('global search', () => {
  it('is case-insensitive over jd_text and answer_guide; jobs first, ten at most', () => {
    const jobs = Array.from({ length: 8 }, (_, i) => job(i, 'needs react and typescript'));
    const questions = Array.from({ length: 5 }, (_, i) => question(i, 'Explain React hooks'));
    const results = searchRecords('  REACT ', jobs, questions, [])!;
    expect(results.map((r) => r.title)).toEqual([...jobs.map((j) => j.title), '问题0', '问题1']);
    expect(results[0]).toMatchObject({ kind: '岗位', detail: '目标岗位', target: 'jobs' });
    expect(results[8]).toMatchObject({ kind: '题目', detail: 'AI 面试题', target: 'questions' });
  });

  it('a blank query shows no list; no match shows an empty list', () => {
    expect(searchRecords('   ', [job(1, 'x')], [], [])).toBeNull();
    expect(searchRecords('zzz', [job(1, 'x')], [], [])).toEqual([]);
  });

  it('finds jobs by company and interviews by job title or company', () => {
    const interviews: InterviewRecord[] = [
      { id: 1, job_title: '', job_company: 'Acme', create_datetime: new Date(2024, 4, 9, 8, 5).toISOString() },
      { id: 2, job_title: '前端', job_company: '别家' },
    ];
    const results = searchRecords('acme', [job(1, '', 'ACME 科技')], [], interviews)!;
    expect(results).toEqual([
      { key: 'job-1', kind: '岗位', title: '岗位1', detail: 'ACME 科技', target: 'jobs' },
      { key: 'interview-1', kind: '记录', title: '综合面试', detail: '05/09 08:05', target: 'records' },
    ]);
  });

  it('does not match across the joining space of missing members', () => {
    const jobs: JobRecord[] = [{ id: 1, title: 'ab', jd_text: 'cd' }];
    expect(searchRecords('ab cd', jobs, [], [])).toEqual([]);
    expect(searchRecords('ab  cd', jobs, [], [])).toEqual([expect.objectContaining({ key: 'job-1' })]);
  });
});
