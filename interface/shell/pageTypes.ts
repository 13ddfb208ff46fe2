import type { AnalysisRecord, InterviewRecord, JobRecord, QuestionRecord, ResumeRecord, ReviewPlanItem } from '../../contract/records';

export type PageId =
  | 'home'
  | 'jobs'
  | 'resume'
  | 'match'
  | 'questions'
  | 'interview'
  | 'records'
  | 'usage'
  | 'smartAnswer'
  | 'profile';

/** What the main layout hands to every page: its read-only lists and three callbacks. */
export interface PageProps {
  jobs: JobRecord[];
  resumes: ResumeRecord[];
  questions: QuestionRecord[];
  interviews: InterviewRecord[];
  analyses: AnalysisRecord[];
  /** The items of the review plan, in the service's order (soonest due first). */
  reviewPlan: ReviewPlanItem[];
  /** Fetches all the lists again; resolves when the reload has ended (also after a failure). */
  reload: () => Promise<void>;
  /** Shows the text in the message banner for 3 seconds (failures and short success notes). */
  fail: (message: string) => void;
  /** Guarded navigation; resolves true when the page was switched. */
  go: (page: PageId) => Promise<boolean>;
}
