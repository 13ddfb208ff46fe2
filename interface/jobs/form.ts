// Job editor form: the six sent fields, their rules and the merge of a recognised JD.
import type { JobFields, JobRecord, RecognizedJd } from '../../contract/records/jobs';

export type JobForm = JobFields;
export type JobFormErrors = Partial<Record<'title' | 'jd_text', string>>;

export const TITLE_REQUIRED = '请输入岗位名称';
export const JD_REQUIRED = '请输入完整岗位 JD';
export const JD_NEEDED_FOR_RECOGNITION = '请先粘贴岗位 JD';
export const NO_COMPANY = '公司待完善';

export function emptyJobForm(): JobForm {
  return { title: '', company: '', salary: '', experience: '', education: '', jd_text: '' };
}

export function jobFormFrom(job: JobRecord): JobForm {
  return {
    title: job.title ?? '',
    company: job.company ?? '',
    salary: job.salary ?? '',
    experience: job.experience ?? '',
    education: job.education ?? '',
    jd_text: job.jd_text ?? '',
  };
}

/** Errors of a submit; values are judged trimmed but sent as typed. */
export function validateJobForm(form: JobForm): JobFormErrors {
  const errors: JobFormErrors = {};
  if (!form.title.trim()) errors.title = TITLE_REQUIRED;
  if (!form.jd_text.trim()) errors.jd_text = JD_REQUIRED;
  return errors;
}

export function hasErrors(errors: JobFormErrors): boolean {
  return Object.keys(errors).length > 0;
}

const RECOGNISED_FIELDS = ['title', 'company', 'salary', 'experience', 'jd_text'] as const;

/** Recognition fills only what it found; education is never touched. */
export function mergeRecognition(form: JobForm, answer: RecognizedJd | null | undefined): JobForm {
  const merged = { ...form };
  if (!answer || typeof answer !== 'object') return merged;
  const source = answer as Record<string, unknown>;
  for (const field of RECOGNISED_FIELDS) {
    const value = source[field];
    if (value) merged[field] = typeof value === 'string' ? value : String(value);
  }
  return merged;
}

/** Non-empty values among salary, experience and education, in that order. */
export function jobTags(job: Pick<JobRecord, 'salary' | 'experience' | 'education'>): string[] {
  return [job.salary, job.experience, job.education].filter((value): value is string => Boolean(value));
}

export function companyText(job: Pick<JobRecord, 'company'>): string {
  return job.company || NO_COMPANY;
}

/** "公司 · 薪资 · 经验 · 学历"; the first separator stands even when no tag follows. */
export function jobDetailLine(job: JobRecord): string {
  return `${companyText(job)} · ${jobTags(job).join(' · ')}`;
}

export function deleteQuestion(job: Pick<JobRecord, 'title'>): string {
  return `确定删除“${job.title}”吗？`;
}
