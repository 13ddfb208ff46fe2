import { analysesStore } from './analyses.ts';
import type { Db } from './database.ts';
import { feedbacksStore } from './feedbacks.ts';
import { interviewsStore } from './interviews.ts';
import { jobsStore } from './jobs.ts';
import { noticesStore } from './notices.ts';
import { optimizationsStore } from './optimizations.ts';
import { paymentsStore } from './payments.ts';
import { questionsStore } from './questions.ts';
import { quotaStore } from './quota.ts';
import { resumesStore } from './resumes.ts';
import { smsStore } from './sms.ts';
import { usageStore } from './usage.ts';
import { usersStore } from './users.ts';

export function createStores(db: Db) {
  return {
    users: usersStore(db),
    sms: smsStore(db),
    jobs: jobsStore(db),
    resumes: resumesStore(db),
    optimizations: optimizationsStore(db),
    analyses: analysesStore(db),
    questions: questionsStore(db),
    interviews: interviewsStore(db),
    notices: noticesStore(db),
    quota: quotaStore(db),
    payments: paymentsStore(db),
    feedbacks: feedbacksStore(db),
    usage: usageStore(db),
    /** Runs writes that belong together as one transaction: all of them are stored or none is. */
    together: <T>(work: () => T): T => db.transaction(work)(),
  };
}

export type Stores = ReturnType<typeof createStores>;
