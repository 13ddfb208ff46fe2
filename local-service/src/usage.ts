import type { AiCall } from './ai/call.ts';
import { estimateTokens } from './ai/text.ts';
import { fail, type Failure } from './http/result.ts';
import type { Stores } from './store/index.ts';

/** Feature sources as the usage statistics name them. */
export type UsageSource =
  | 'resume_analysis'
  | 'job_match'
  | 'resume_optimize'
  | 'jd_organize'
  | 'question_generate'
  | 'interview_chat'
  | 'interview_review'
  | 'smart_answer';

export interface UsageMeter {
  /** A failure when the user's AI tokens are used up. */
  check(userId: number): Failure | null;
  /**
   * Records one AI-standing call: the tokens its provider reported, or else (the rule-based engine)
   * an estimate from what went in and out.
   */
  record(userId: number, source: UsageSource, call: AiCall, input: string, output: string): void;
  /** Records only what a provider reported, for work the rule-based engine does for free. */
  recordReported(userId: number, source: UsageSource, call: AiCall): void;
}

export function usageMeter(stores: Stores): UsageMeter {
  const charge = (userId: number, source: UsageSource, tokens: number) =>
    stores.together(() => {
      stores.usage.record(userId, source, tokens);
      stores.quota.addTokens(userId, tokens);
    });
  return {
    check: (userId) =>
      stores.quota.tokensLeft(userId) > 0 ? null : fail(402, 'AI 使用额度已用完，请在权益中心购买后继续使用'),
    record(userId, source, call, input, output) {
      charge(userId, source, call.tokens ?? estimateTokens(input, output));
    },
    recordReported(userId, source, call) {
      if (call.tokens !== null) charge(userId, source, call.tokens);
    },
  };
}
