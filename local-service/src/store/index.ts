import { analysesStore } from './analyses.ts';
import { feedbacksStore } from './feedbacks.ts';
import { interviewsStore } from './interviews.ts';
import { jobsStore } from './jobs.ts';
import { noticesStore } from './notices.ts';
import { optimizationsStore } from './optimizations.ts';
import { paymentsStore } from './payments.ts';
import { questionsStore } from './questions.ts';
import { quotaStore } from './quota.ts';
import { resumesStore } from './resumes.ts';
import { reviewPlanStore } from './reviewPlan.ts';
import { smsStore } from './sms.ts';
import type { Sql } from './sql.ts';
import { usageStore } from './usage.ts';
import { usersStore } from './users.ts';

export interface Stores {
  users: ReturnType<typeof usersStore>;
  sms: ReturnType<typeof smsStore>;
  jobs: ReturnType<typeof jobsStore>;
  resumes: ReturnType<typeof resumesStore>;
  optimizations: ReturnType<typeof optimizationsStore>;
  analyses: ReturnType<typeof analysesStore>;
  questions: ReturnType<typeof questionsStore>;
  interviews: ReturnType<typeof interviewsStore>;
  notices: ReturnType<typeof noticesStore>;
  quota: ReturnType<typeof quotaStore>;
  payments: ReturnType<typeof paymentsStore>;
  feedbacks: ReturnType<typeof feedbacksStore>;
  usage: ReturnType<typeof usageStore>;
  reviewPlan: ReturnType<typeof reviewPlanStore>;
  /**
   * Runs writes that belong together as one transaction: all of them are stored or none is. The work
   * writes through the stores it is handed; inside a transaction this joins it.
   */
  together<T>(work: (tx: Stores) => Promise<T>): Promise<T>;
}

export function createStores(sql: Sql): Stores {
  return {
    users: usersStore(sql),
    sms: smsStore(sql),
    jobs: jobsStore(sql),
    resumes: resumesStore(sql),
    optimizations: optimizationsStore(sql),
    analyses: analysesStore(sql),
    questions: questionsStore(sql),
    interviews: interviewsStore(sql),
    notices: noticesStore(sql),
    quota: quotaStore(sql),
    payments: paymentsStore(sql),
    feedbacks: feedbacksStore(sql),
    usage: usageStore(sql),
    reviewPlan: reviewPlanStore(sql),
    together: (work) => sql.together((tx) => work(createStores(tx))),
  };
}
