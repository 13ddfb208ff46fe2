// How long the page waits for each kind of call before it gives up on the service. Calls that wait on
// the model, the recogniser or an uploaded file get the long limit; it lies beyond the service's own
// AI deadline, so the service's message about a slow model arrives before the page's timeout.

export type RequestMethod = 'GET' | 'POST' | 'PUT' | 'PATCH' | 'DELETE';

export const PLAIN_LIMIT_MS = 20_000;
export const LONG_LIMIT_MS = 150_000;

const ID = '[^/]+';

/** Every call of the page that waits on the model, the recogniser or a file upload. */
const LONG_CALLS: ReadonlyArray<readonly [RequestMethod, RegExp]> = [
  // A job's description is broken down by the model whenever it is stored.
  ['POST', /^jobs\/$/],
  ['PATCH', new RegExp(`^jobs/${ID}/$`)],
  ['PUT', new RegExp(`^jobs/${ID}/$`)],
  ['POST', /^jobs\/recognize-jd\/$/],
  ['POST', new RegExp(`^jobs/${ID}/smart-answer/$`)],
  ['POST', /^analyses\/generate-match\/$/],
  ['POST', /^questions\/generate\/$/],
  ['POST', new RegExp(`^questions/${ID}/(?:ai-answer|analyze-answer)/$`)],
  ['POST', /^resumes\/$/],
  ['POST', /^resumes\/(?:smart-fill|analyze-text|optimize-profile)\/$/],
  // An interview is planned at creation, each reply is written (and spoken), the finish writes the review.
  ['POST', /^interviews\/$/],
  ['POST', new RegExp(`^interviews/${ID}/(?:reply|finish|transcribe)/$`)],
];

/** The time limit of one call; `path` is relative to the service base URL. */
export function timeLimitOf(method: RequestMethod, path: string): number {
  const relative = path.startsWith('/') ? path.slice(1) : path;
  return LONG_CALLS.some(([long, pattern]) => long === method && pattern.test(relative)) ? LONG_LIMIT_MS : PLAIN_LIMIT_MS;
}
