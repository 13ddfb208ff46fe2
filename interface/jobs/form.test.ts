import { describe, expect, it } from 'vitest';
import type { JobRecord } from '../../contract/records/jobs';
import {
  deleteQuestion,
  emptyJobForm,
  jobDetailLine,
  jobFormFrom,
  jobTags,
  mergeRecognition,
  validateJobForm,
  type JobForm,
} from './form';
import { EXPERIENCE_OPTIONS, SALARY_OPTIONS } from '../../contract/options';

const form = (fields: Partial<JobForm>): JobForm => ({ ...emptyJobForm(), ...fields });

describe('job form rules', () => {
  it.each([
    ['both blank', form({}), { title: '请输入岗位名称', jd_text: '请输入完整岗位 JD' }],
    ['title filled', form({ title: '产品经理' }), { jd_text: '请输入完整岗位 JD' }],
    ['jd filled', form({ jd_text: '负责产品规划' }), { title: '请输入岗位名称' }],
    ['title of spaces', form({ title: '   ', jd_text: 'JD' }), { title: '请输入岗位名称' }],
    ['jd of line feeds', form({ title: 'PM', jd_text: '\n \t\n' }), { jd_text: '请输入完整岗位 JD' }],
    ['padded title', form({ title: '  PM  ', jd_text: 'JD' }), {}],
  ])('%s', (_case, input, errors) => {
    expect(validateJobForm(input)).toEqual(errors);
  });

  it('keeps typed values untouched by validation', () => {
    const typed = form({ title: '  PM  ', jd_text: ' JD ' });
    validateJobForm(typed);
    expect(typed).toEqual(form({ title: '  PM  ', jd_text: ' JD ' }));
  });

  it('reads a job with missing fields as empty texts', () => {
    const job = { id: 7, title: 'PM', jd_text: 'JD' } as JobRecord;
    expect(jobFormFrom(job)).toEqual(form({ title: 'PM', jd_text: 'JD' }));
  });
});

describe('recognition merge', () => {
  const typed = form({ title: '产品', company: '甲', salary: '10K以下', education: '本科', jd_text: '原 JD' });

  it.each([
    ['empty answer keeps everything', {}, typed],
    ['null answer keeps everything', null, typed],
    ['empty and missing fields keep typed values', { title: '', company: undefined }, typed],
    [
      'found fields replace, education never',
      { title: '高级产品经理', company: '乙', salary: '30–50K', experience: '3–5年', education: '硕士', jd_text: '新 JD' },
      { ...typed, title: '高级产品经理', company: '乙', salary: '30–50K', experience: '3–5年', jd_text: '新 JD' },
    ],
    ['salary outside the options stays as text', { salary: '面议 14薪' }, { ...typed, salary: '面议 14薪' }],
    ['numbers become text', { title: 42 }, { ...typed, title: '42' }],
  ])('%s', (_case, answer, expected) => {
    expect(mergeRecognition(typed, answer as never)).toEqual(expected);
  });
});

describe('job display', () => {
  const bare = { id: 1, title: 'PM', jd_text: 'JD', company: '', salary: '', experience: '', education: '' };

  it('shows the placeholder company and no tags for a bare job', () => {
    expect(jobTags(bare)).toEqual([]);
    expect(jobDetailLine(bare)).toBe('公司待完善 · ');
  });

  it('joins the non-empty tags in order', () => {
    const job = { ...bare, company: '甲', salary: '20–30K', education: '本科' };
    expect(jobTags(job)).toEqual(['20–30K', '本科']);
    expect(jobDetailLine(job)).toBe('甲 · 20–30K · 本科');
  });

  it('asks with the title between Chinese quotation marks', () => {
    expect(deleteQuestion({ title: '前端' })).toBe('确定删除“前端”吗？');
  });

  it('writes ranges with the en dash', () => {
    for (const option of [...SALARY_OPTIONS, ...EXPERIENCE_OPTIONS]) expect(option).not.toMatch(/-/);
    expect(SALARY_OPTIONS[2]).toBe('10\u201315K');
  });
});
