import type { AiCall } from '../ai/call.ts';
import type { AiProvider } from '../ai/provider.ts';
import type { Stores } from '../store/index.ts';
import { GATED_BY_TOKENS, recordUsage, tokensOf, tokensUsedUp, type UsageSource } from '../usage.ts';
import { isFailure, type Failure } from './result.ts';

const UNCHARGED = Symbol('uncharged');

/** A result kept without charging the work: another request's result stands in its place. */
export interface Uncharged<R> {
  readonly [UNCHARGED]: R;
}

export const uncharged = <R>(result: R): Uncharged<R> => ({ [UNCHARGED]: result });

const isUncharged = <R>(kept: R | Uncharged<R>): kept is Uncharged<R> =>
  typeof kept === 'object' && kept !== null && UNCHARGED in kept;

type Answer<T> = Promise<T | Failure>;

/**
 * What went in and came out, for the estimate when the engine reports no tokens; 'reported' for work the
 * rule-based engine does for free, charged (and so gated) only when a model reports its tokens.
 */
type Usage<T, R> = ((answer: T, result: R) => readonly [input: string, output: string]) | 'reported';

/** One piece of AI work a route asks for, charged to the user under `source`. */
export interface MeteredWork<T, R> {
  source: UsageSource;
  ask(ai: AiProvider, call: AiCall): Answer<T>;
  /**
   * Stores what the answer paid for, in the transaction its usage is recorded in, and answers the
   * result. Without it the answer itself is the result.
   */
  keep?(answer: T, tx: Stores): Promise<R | Uncharged<R>>;
  usage: Usage<T, R>;
}

/** Runs AI work for a user: the quota check (for gated sources), the call, then its usage record. */
export type MeteredAi = <T, R = T>(userId: number, call: AiCall, work: MeteredWork<T, R>) => Answer<R>;

/** `reportsTokens`: whether the engine reports what its answers cost (a model does, the rule-based engine not). */
export function meteredAi(ai: AiProvider, stores: Stores, reportsTokens: boolean): MeteredAi {
  return async <T, R>(userId: number, call: AiCall, work: MeteredWork<T, R>): Answer<R> => {
    const { source, usage, keep } = work;
    if (GATED_BY_TOKENS[source] && (usage !== 'reported' || reportsTokens)) {
      const usedUp = await tokensUsedUp(stores, userId);
      if (usedUp) return usedUp;
    }
    const answer = await work.ask(ai, call);
    if (isFailure(answer)) return answer;
    const charge = async (into: Stores, result: R) => {
      const tokens = tokensOf(call.tokens, usage === 'reported' ? null : usage(answer, result));
      if (tokens !== null) await recordUsage(into, userId, source, tokens);
    };
    if (!keep) {
      // Without `keep`, R is left to its default: the answer's own type.
      const result = answer as unknown as R;
      await charge(stores, result);
      return result;
    }
    return stores.together(async (tx) => {
      const kept = await keep(answer, tx);
      if (isUncharged(kept)) return kept[UNCHARGED];
      await charge(tx, kept);
      return kept;
    });
  };
}
