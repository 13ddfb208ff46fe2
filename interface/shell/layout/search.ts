import type { InterviewRecord, JobRecord, QuestionRecord } from '../../../contract/records';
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
function haystackOf<T extends object>(record: T, build: (record: T) => string): string {
  let text = haystacks.get(record);
  if (text === undefined) {
    text = build(record).toLowerCase();
    haystacks.set(record, text);
  }
  return text;
}

// Module-level builders: a keystroke over thousands of records allocates no closure per record.
const jobText = (job: JobRecord) => `${job.title ?? ''} ${job.company ?? ''} ${job.jd_text ?? ''}`;
const questionText = (question: QuestionRecord) => `${question.content ?? ''} ${question.answer_guide ?? ''}`;
const interviewText = (interview: InterviewRecord) => `${interview.job_title ?? ''} ${interview.job_company ?? ''}`;

/** Builds every record's search text ahead of the first keystroke, so that no keystroke pays for it. */
export function prepareSearch(jobs: JobRecord[], questions: QuestionRecord[], interviews: InterviewRecord[]): void {
  for (const job of jobs) haystackOf(job, jobText);
  for (const question of questions) haystackOf(question, questionText);
  for (const interview of interviews) haystackOf(interview, interviewText);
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
  for (const job of jobs) {
    if (results.length >= SEARCH_LIMIT) return results;
    if (haystackOf(job, jobText).includes(query)) {
      results.push({ key: `job-${job.id}`, kind: '岗位', title: job.title ?? '', detail: job.company || '目标岗位', target: 'jobs' });
    }
  }
  for (const question of questions) {
    if (results.length >= SEARCH_LIMIT) return results;
    if (haystackOf(question, questionText).includes(query)) {
      results.push({ key: `question-${question.id}`, kind: '题目', title: question.content ?? '', detail: 'AI 面试题', target: 'questions' });
    }
  }
  for (const interview of interviews) {
    if (results.length >= SEARCH_LIMIT) return results;
    if (haystackOf(interview, interviewText).includes(query)) {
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
