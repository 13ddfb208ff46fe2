// Failures travel as values: a handler answers either its payload or a Failure.
export interface Failure {
  readonly failure: true;
  readonly status: number;
  readonly msg: string;
}

export function fail(status: number, msg: string): Failure {
  return { failure: true, status, msg };
}

export function isFailure(value: unknown): value is Failure {
  return typeof value === 'object' && value !== null && (value as { failure?: unknown }).failure === true;
}

export const notFound = (what: string): Failure => fail(404, `${what}不存在`);

/** Envelope code of a failure: 40xx mirrors the HTTP status (4001 = sign-in no longer valid). */
export function envelopeCode(status: number): number {
  if (status >= 500) return 5000;
  return 4000 + (status % 100);
}
