import type { FastifyReply } from 'fastify';

/** One request's use of the AI: the signal that the client went away, and the tokens the provider reports. */
export class AiCall {
  private reported: number | null = null;

  constructor(readonly signal?: AbortSignal) {}

  /** Adds the tokens an endpoint reported for one of its answers. */
  report(tokens: number): void {
    this.reported = (this.reported ?? 0) + tokens;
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
  response.once('close', () => {
    if (!response.writableFinished) controller.abort();
  });
  return new AiCall(controller.signal);
}
