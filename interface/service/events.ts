// Window-wide application events by which views tell one another about shared changes.

export const AUTH_EXPIRED = 'qurel:auth-expired';
export const PREFERENCES_CHANGED = 'qurel:preferences';
export const QUOTA_UPDATED = 'qurel:quota-updated';
export const INTERVIEW_ACTIVE = 'qurel:interview-active';
export const INTERVIEW_ENDING = 'qurel:interview-ending';
export const INTERVIEW_FORCE_ENDED = 'qurel:interview-force-ended';

export interface AppEventDetails {
  [AUTH_EXPIRED]: undefined;
  [PREFERENCES_CHANGED]: undefined;
  [QUOTA_UPDATED]: undefined;
  [INTERVIEW_ACTIVE]: { id: string };
  /** The main layout is about to end this interview by force. */
  [INTERVIEW_ENDING]: { id: string };
  [INTERVIEW_FORCE_ENDED]: { id: string };
}

export type AppEventName = keyof AppEventDetails;

export function emitAppEvent<N extends AppEventName>(name: N, ...detail: AppEventDetails[N] extends undefined ? [] : [AppEventDetails[N]]): void {
  window.dispatchEvent(new CustomEvent(name, { detail: detail[0] }));
}

/** Listens until the returned function is called. */
export function onAppEvent<N extends AppEventName>(name: N, handler: (detail: AppEventDetails[N]) => void): () => void {
  const listener = (event: Event) => handler((event as CustomEvent<AppEventDetails[N]>).detail);
  window.addEventListener(name, listener);
  return () => window.removeEventListener(name, listener);
}
