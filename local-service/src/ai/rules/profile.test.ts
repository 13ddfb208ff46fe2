import { describe, expect, it } from 'vitest';
import type { JobRecord, StoredProfile } from '../../../../contract/records/index.ts';
import { modelAnswer } from './answers.ts';
import { matchJob } from './match.ts';
import { experienceMonths } from './profile.ts';
import { analyzeResume } from './resumes.ts';

const stored = (profile: Record<string, unknown>) => profile as StoredProfile;

describe('months of experience', () => {
  const TODAY = new Date(2026, 5, 15);
  it.each<[string, Record<string, unknown>, number | null]>([
    ['both end months count', { work: [{ start_date: '2020-01-01', end_date: '2020-12-01' }] }, 12],
    ['an open end runs until today', { work: [{ start_date: '2025-07-01', end_date: '' }] }, 12],
    ['an internship counts', { internship: [{ start_date: '2024-07-01', end_date: '2024-09-01' }] }, 3],
    ['overlaps count once', {
      work: [{ start_date: '2020-01-01', end_date: '2021-12-01' }],
      internship: [{ start_date: '2020-06-01', end_date: '2022-03-01' }],
    }, 27],
    ['smart-fill keys and dates written with dots', { work_entries: [{ startDate: '2021.03', endDate: '2021.08' }] }, 6],
    ['a range ending before it starts tells nothing', { work: [{ start_date: '2022-01-01', end_date: '2021-01-01' }] }, null],
    ['no dates', { work: [{ name: '星河科技', content: '前端开发' }] }, null],
  ])('%s', (_case, profile, months) => {
    expect(experienceMonths(stored(profile), TODAY)).toBe(months);
  });
});

describe('an internship is experience to every reader of the resume', () => {
  const profile = stored({
    name: '李雷', target_title: '前端工程师',
    internship: [{ name: '乐游网络', role: '前端实习生', start_date: '2025-07-01', end_date: '2025-12-01', content: '开发活动页，首屏时间缩短 30%' }],
  });
  const job = { id: 1, title: '前端工程师', company: '', jd_text: '负责活动页开发', skills: [] } as unknown as JobRecord;

  it.each<[string, () => string]>([
    ['resume analysis', () => JSON.stringify(analyzeResume(JSON.stringify(profile)))],
    ['match', () => JSON.stringify(matchJob(job, profile, new Date(2026, 0, 1)).result.dimensions)],
    ['a model answer to a self-introduction', () => modelAnswer('请做一下自我介绍', { job, profile })],
  ])('%s', (_case, read) => {
    const text = read();
    expect(text).not.toMatch(/缺少工作或项目经历|没有工作或实习经历/);
    expect(text).toMatch(/量化数据|1 段工作或实习经历|乐游网络/);
  });
});
