// Whether a spoken answer waits in the answer box for the user's check before it is sent. Off unless
// chosen on this machine: by default the recognised text goes the way it always has.
const KEY = 'qurel.interview.confirmFirst';

export const readConfirmFirst = (): boolean => localStorage.getItem(KEY) === 'true';

export function writeConfirmFirst(on: boolean): void {
  localStorage.setItem(KEY, on ? 'true' : 'false');
}
