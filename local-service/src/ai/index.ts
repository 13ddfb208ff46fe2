// The one seam between the service and its "AI". The rule-based provider below is deterministic
// and works offline; a model-backed provider implements the same interface.
import type { InterviewReview, JobRecord, TranscriptMessage } from '../../../interface/service/records.ts';
import { interviewerTurn, planInterview, reviewInterview, type InterviewerScript, type InterviewJob } from './interview.ts';

export interface AiProvider {
  planInterview(job: InterviewJob): Promise<InterviewerScript>;
  interviewerTurn(script: InterviewerScript, answer: string): Promise<{ message: string; script: InterviewerScript }>;
  reviewInterview(job: JobRecord | null, transcript: TranscriptMessage[]): Promise<{ score: number; review: InterviewReview }>;
}

export type { InterviewerScript, InterviewJob };

export function ruleBasedAi(): AiProvider {
  return {
    planInterview: async (job) => planInterview(job),
    interviewerTurn: async (script, answer) => interviewerTurn(script, answer),
    reviewInterview: async (job, transcript) => reviewInterview(job, transcript),
  };
}
