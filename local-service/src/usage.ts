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

/**
 * Usage is written through the stores handed in: the service's own, or a transaction's when the
 * usage belongs together with the result it paid for.
 */
export interface UsageMeter {
  /** A failure when the user's AI tokens are used up. */
  check(userId: number): Promise<Failure | null>;
  /**
   * Records one AI-standing call: the tokens its provider reported, or else (the rule-based engine)
   * an estimate from what went in and out.
   */
  record(stores: Stores, userId: number, source: UsageSource, call: AiCall, input: string, output: string): Promise<void>;
  /** Records only what a provider reported, for work the rule-based engine does for free. */
  recordReported(stores: Stores, userId: number, source: UsageSource, call: AiCall): Promise<void>;
}

const charge = (stores: Stores, userId: number, source: UsageSource, tokens: number) =>
  stores.together(async (tx) => {
    await tx.usage.record(userId, source, tokens);
    await tx.quota.addTokens(userId, tokens);
  });

export function usageMeter(stores: Stores): UsageMeter {
  return {
    check: async (userId) =>
      (await stores.quota.tokensLeft(userId)) > 0 ? null : fail(402, 'AI 使用额度已用完，请在权益中心购买后继续使用'),
    record: (into, userId, source, call, input, output) => charge(into, userId, source, call.tokens ?? estimateTokens(input, output)),
    async recordReported(into, userId, source, call) {
      if (call.tokens !== null) await charge(into, userId, source, call.tokens);
    },
  };
}
