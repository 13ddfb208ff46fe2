import type { InterviewRecord, JobRecord, QuestionRecord } from '../../service/records';
import type { PageId } from '../pageTypes';
import { formatDateTime } from '../widgets/text';

export interface SearchResult {
  key: string;
  kind: '岗位' | '题目' | '记录';
  title: string;
  detail: string;
  target: PageId;
}

export const SEARCH_LIMIT = 10;

/** Null when the query is blank (no results list at all); otherwise at most ten results. */
export function searchRecords(
  text: string,
  jobs: JobRecord[],
  questions: QuestionRecord[],
  interviews: InterviewRecord[],
): SearchResult[] | null {
  const query = text.trim().toLowerCase();
  if (query === '') return null;
  const results: SearchResult[] = [];
  const matches = (haystack: string) => haystack.toLowerCase().includes(query);
  for (const job of jobs) {
    if (results.length >= SEARCH_LIMIT) return results;
    if (matches(`${job.title ?? ''} ${job.company ?? ''} ${job.jd_text ?? ''}`)) {
      results.push({ key: `job-${job.id}`, kind: '岗位', title: job.title ?? '', detail: job.company || '目标岗位', target: 'jobs' });
    }
  }
  for (const question of questions) {
    if (results.length >= SEARCH_LIMIT) return results;
    if (matches(`${question.content ?? ''} ${question.answer_guide ?? ''}`)) {
      results.push({ key: `question-${question.id}`, kind: '题目', title: question.content ?? '', detail: 'AI 面试题', target: 'questions' });
    }
  }
  for (const interview of interviews) {
    if (results.length >= SEARCH_LIMIT) return results;
    if (matches(`${interview.job_title ?? ''} ${interview.job_company ?? ''}`)) {
      results.push({
        key: `interview-${interview.id}`,
        kind: '记录',
        title: interview.job_title || '综合面试',
        detail: formatDateTime(interview.create_datetime),
        target: 'records',
      });
    }
  }
  return results;
}
