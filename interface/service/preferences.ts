import { emitAppEvent, PREFERENCES_CHANGED } from './events';

// Installation-wide on/off preferences; they survive sign-out.
export const PREFERENCE_KEYS = {
  notifications: 'qurel.notifications',
  autoVoice: 'qurel.autoVoice',
  haptics: 'qurel.haptics',
} as const;

export type PreferenceName = keyof typeof PREFERENCE_KEYS;

/** A preference is on unless stored as exactly "false"; a fresh installation has all on. */
export function readPreference(name: PreferenceName): boolean {
  return localStorage.getItem(PREFERENCE_KEYS[name]) !== 'false';
}

/** Stores the preference and tells every listening view. */
export function writePreference(name: PreferenceName, on: boolean): void {
  localStorage.setItem(PREFERENCE_KEYS[name], on ? 'true' : 'false');
  emitAppEvent(PREFERENCES_CHANGED);
}
