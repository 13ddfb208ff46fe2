import { estimateTokens } from './ai/rules/text.ts';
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
 * Sources whose AI work is refused once the user's AI tokens are used up. An interview's turns and its
 * review go on: an interview is bounded by its minutes, and one that ends must get its review.
 */
export const GATED_BY_TOKENS: Readonly<Record<UsageSource, boolean>> = {
  resume_analysis: true,
  job_match: true,
  resume_optimize: true,
  jd_organize: true,
  question_generate: true,
  smart_answer: true,
  interview_chat: false,
  interview_review: false,
};

export const TOKENS_USED_UP = fail(402, 'AI 使用额度已用完，请在权益中心购买后继续使用');

/** A failure when the user's AI tokens are used up. */
export async function tokensUsedUp(stores: Stores, userId: number): Promise<Failure | null> {
  return (await stores.quota.tokensLeft(userId)) > 0 ? null : TOKENS_USED_UP;
}

/**
 * The tokens one AI-standing piece of work is charged: what its provider reported, or else (the rule-based
 * engine) an estimate from what went in and came out. Without texts only reported tokens count: work the
 * rule-based engine does for free.
 */
export function tokensOf(reported: number | null, texts: readonly [input: string, output: string] | null): number | null {
  return reported ?? (texts ? estimateTokens(...texts) : null);
}

/**
 * Records usage through the stores handed in: the service's own, or a transaction's when the usage
 * belongs together with the result it paid for.
 */
export const recordUsage = (stores: Stores, userId: number, source: UsageSource, tokens: number): Promise<void> =>
  stores.together(async (tx) => {
    await tx.usage.record(userId, source, tokens);
    await tx.quota.addTokens(userId, tokens);
  });
