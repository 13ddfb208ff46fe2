// How long the page waits for each kind of call before it gives up on the service. The endpoint map
// marks the calls that wait on the model, the recogniser or an uploaded file; they get the long limit,
// which lies beyond the service's own AI deadline, so the service's message about a slow model
// arrives before the page's timeout.

import { callsOf, type Method } from '../../contract/endpoints';

export type RequestMethod = Method;

export const PLAIN_LIMIT_MS = 20_000;
export const LONG_LIMIT_MS = 150_000;

const LONG_CALLS = callsOf('long');

/** The time limit of one call; `path` is relative to the service base URL. */
export function timeLimitOf(method: RequestMethod, path: string): number {
  const relative = path.startsWith('/') ? path.slice(1) : path;
  return LONG_CALLS.some((call) => call.method === method && call.pattern.test(relative)) ? LONG_LIMIT_MS : PLAIN_LIMIT_MS;
}
