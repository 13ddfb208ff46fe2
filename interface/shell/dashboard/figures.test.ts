import { describe, expect, it } from 'vitest';
import type { AnalysisRecord, InterviewRecord, JobRecord } from '../../../contract/records';
import { dashboardFigures } from './figures';

const interview = (id: number, fields: Partial<InterviewRecord> = {}): InterviewRecord => ({ id, ...fields });
const job = (id: number): JobRecord => ({ id, title: `岗位 ${id}`, jd_text: 'jd' });
const empty = { jobs: [], resumes: [], analyses: [], interviews: [] };

describe('dashboardFigures', () => {
  it('gives zeros, empty trends and no latest interview for a new user', () => {
    const figures = dashboardFigures(empty);
    expect(figures.heroScore).toBe(0);
    expect(figures.scoreTrend).toEqual([]);
    expect(figures.durationTrend).toEqual([]);
    expect(figures.latest).toBeNull();
    expect(figures.tiles.map((t) => [t.label, t.value, t.suffix, t.target])).toEqual([
      ['目标岗位', 0, '个', 'jobs'],
      ['简历状态', '待完善', undefined, 'resume'],
      ['AI 分析', 0, '次', 'interview'],
      ['模拟面试', 0, '场', 'interview'],
    ]);
    expect(figures.composition).toEqual([
      { label: '岗位分析', count: 0 },
      { label: '简历分析', count: 0 },
      { label: '岗位匹配', count: 0 },
    ]);
  });

  it('scores the ten newest completed interviews, oldest of them first', () => {
    // Newest first, as the service lists them: scores 112 (newest) down to 101, with unfinished ones between.
    const interviews: InterviewRecord[] = [];
    for (let n = 12; n >= 1; n -= 1) {
      interviews.push(interview(n, { status: 'completed', score: 100 + n }));
      interviews.push(interview(100 + n, { status: 'in_progress', score: 1 }));
    }
    expect(dashboardFigures({ ...empty, interviews }).scoreTrend).toEqual([103, 104, 105, 106, 107, 108, 109, 110, 111, 112]);
  });

  it('counts a missing score as 0 in the trend and the hero', () => {
    const figures = dashboardFigures({ ...empty, interviews: [interview(2, { status: 'completed' }), interview(1, { status: 'completed', score: 80 })] });
    expect(figures.scoreTrend).toEqual([80, 0]);
    expect(figures.heroScore).toBe(0);
  });

  it('rounds durations to whole minutes for the ten newest interviews of any status', () => {
    const seconds = [undefined, 29, 30, 89, 90, 150, 600, 3599, 61, 0, 7200];
    const interviews = seconds.map((s, i) => interview(i, { duration_seconds: s, status: i % 2 ? 'completed' : 'in_progress' }));
    // The eleventh (oldest) drops out; the rest read oldest first.
    expect(dashboardFigures({ ...empty, interviews }).durationTrend).toEqual([0, 1, 60, 10, 3, 2, 1, 1, 0, 0]);
  });

  it('counts the analyses by their type', () => {
    const analyses: AnalysisRecord[] = ['job', 'match', 'resume', 'match', 'other', 'match', undefined].map((analysis_type, id) => ({ id, analysis_type }));
    const figures = dashboardFigures({ ...empty, analyses });
    expect(figures.composition.map((row) => row.count)).toEqual([1, 1, 3]);
    expect(figures.tiles[2].value).toBe(7);
  });

  it('reads one job and no resume as 1 个 and 待完善; a resume makes it 已上传', () => {
    expect(dashboardFigures({ ...empty, jobs: [job(1)] }).tiles.slice(0, 2).map((t) => `${t.value}${t.suffix ?? ''}`)).toEqual(['1个', '待完善']);
    expect(dashboardFigures({ ...empty, resumes: [{ id: 1, name: 'cv.pdf' }] }).tiles[1].value).toBe('已上传');
  });

  it('shows the first four jobs', () => {
    const jobs = [1, 2, 3, 4, 5, 6].map(job);
    expect(dashboardFigures({ ...empty, jobs }).newestJobs.map((j) => j.id)).toEqual([1, 2, 3, 4]);
  });

  it('describes the latest interview whatever its date and status', () => {
    const older = interview(1, { status: 'completed', score: 90, job_title: '后端', duration_seconds: 600, create_datetime: '2020-01-01T08:00:00' });
    const running = interview(2, { status: 'in_progress', score: 40, duration_seconds: 125, create_datetime: '2021-03-02T08:00:00' });
    expect(dashboardFigures({ ...empty, interviews: [older] }).latest).toEqual({ score: 90, title: '后端', line: '10分0秒 · 已完成复盘' });
    expect(dashboardFigures({ ...empty, interviews: [running, older] }).latest).toEqual({ score: 40, title: '综合面试', line: '2分5秒 · 进行中' });
    expect(dashboardFigures({ ...empty, interviews: [interview(3)] }).latest).toEqual({ score: 0, title: '综合面试', line: '0分0秒 · 进行中' });
  });
});
