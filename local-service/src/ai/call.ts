import type { FastifyReply } from 'fastify';
import type { AiEngine } from '../../../contract/records/common.ts';

/**
 * The longest one request may spend on AI endpoints, the SDK's retries and a second ask included.
 * The page gives AI calls about 150 s, so the service's own message arrives first.
 */
export const AI_DEADLINE_MS = 120_000;

/** Why a request's AI work was ended: its deadline passed. */
export class DeadlinePassed extends Error {
  constructor(readonly ms: number) {
    super(`AI work ended after ${ms} ms`);
    this.name = 'DeadlinePassed';
  }
}

export interface Deadline {
  /** Ends when the given signal does, or with a `DeadlinePassed` reason when the time is up. */
  signal: AbortSignal;
  /** Stops the clock once the work is over. */
  clear(): void;
}

/** A deadline of `ms` from now, ending early with `signal`. */
export function deadline(ms: number, signal?: AbortSignal): Deadline {
  const controller = new AbortController();
  const timer = setTimeout(() => controller.abort(new DeadlinePassed(ms)), ms);
  timer.unref();
  return {
    signal: signal ? AbortSignal.any([signal, controller.signal]) : controller.signal,
    clear: () => clearTimeout(timer),
  };
}

/** One request's use of the AI: the signal that the client went away, and the tokens the provider reports. */
export class AiCall {
  private reported: number | null = null;
  private limit: Deadline | null = null;
  private byModel = false;

  constructor(readonly signal?: AbortSignal) {}

  /**
   * The signal that ends this request's AI work: the client went away, or `ms` have passed since the
   * request first used an endpoint. Every later use shares that one deadline.
   */
  within(ms: number): AbortSignal {
    this.limit ??= deadline(ms, this.signal);
    return this.limit.signal;
  }

  /** Stops the deadline's clock once the request is answered. */
  settle(): void {
    this.limit?.clear();
  }

  /** Adds the tokens an endpoint reported for one of its answers. */
  report(tokens: number): void {
    this.reported = (this.reported ?? 0) + tokens;
  }

  /** Marks that a model endpoint gave this call a valid answer. */
  answeredByModel(): void {
    this.byModel = true;
  }

  /**
   * The engine the result is the work of: the model once it answered, else the built-in rules (also when
   * the model engine settled the request without asking its endpoint).
   */
  get engine(): AiEngine {
    return this.byModel ? 'model' : 'rules';
  }

  /** The tokens reported so far; null when the provider reports none (the rule-based engine). */
  get tokens(): number | null {
    return this.reported;
  }
}

/**
 * A call aborted when the client goes away before its answer is sent. Node closes the request
 * stream as soon as the body is read, so the response is the thing to watch.
 */
export function aiCall(reply: FastifyReply): AiCall {
  const response = reply.raw;
  const controller = new AbortController();
  const call = new AiCall(controller.signal);
  response.once('close', () => {
    if (!response.writableFinished) controller.abort();
    call.settle();
  });
  return call;
}
