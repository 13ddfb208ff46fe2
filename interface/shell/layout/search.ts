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

// Records are replaced, never changed, on reload: each one's lower-cased text is built once, not per keystroke.
const haystacks = new WeakMap<object, string>();
function haystackOf(record: object, build: () => string): string {
  let text = haystacks.get(record);
  if (text === undefined) {
    text = build().toLowerCase();
    haystacks.set(record, text);
  }
  return text;
}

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
  const matches = (record: object, build: () => string) => haystackOf(record, build).includes(query);
  for (const job of jobs) {
    if (results.length >= SEARCH_LIMIT) return results;
    if (matches(job, () => `${job.title ?? ''} ${job.company ?? ''} ${job.jd_text ?? ''}`)) {
      results.push({ key: `job-${job.id}`, kind: '岗位', title: job.title ?? '', detail: job.company || '目标岗位', target: 'jobs' });
    }
  }
  for (const question of questions) {
    if (results.length >= SEARCH_LIMIT) return results;
    if (matches(question, () => `${question.content ?? ''} ${question.answer_guide ?? ''}`)) {
      results.push({ key: `question-${question.id}`, kind: '题目', title: question.content ?? '', detail: 'AI 面试题', target: 'questions' });
    }
  }
  for (const interview of interviews) {
    if (results.length >= SEARCH_LIMIT) return results;
    if (matches(interview, () => `${interview.job_title ?? ''} ${interview.job_company ?? ''}`)) {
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
