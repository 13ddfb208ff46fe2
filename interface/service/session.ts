import type { LoginAnswer, UserRecord } from '../../contract/records/account';

export const TOKEN_KEY = 'qurel.desktop.accessToken';
export const USER_KEY = 'qurel.desktop.user';

/** A token must stay valid for more than this long to be used. */
const EXPIRY_MARGIN_MS = 10_000;

function decodeBase64Url(segment: string): string {
  let base64 = segment.replace(/-/g, '+').replace(/_/g, '/');
  while (base64.length % 4 !== 0) base64 += '=';
  const binary = atob(base64);
  const bytes = Uint8Array.from(binary, (c) => c.charCodeAt(0));
  return new TextDecoder('utf-8', { fatal: true }).decode(bytes);
}

/** True when the token's payload carries a numeric `exp` more than 10 s ahead. Never throws. */
export function tokenIsValid(token: string, now: number = Date.now()): boolean {
  if (!token) return false;
  const payloadSegment = token.split('.')[1];
  if (!payloadSegment) return false;
  try {
    const payload: unknown = JSON.parse(decodeBase64Url(payloadSegment));
    if (payload === null || typeof payload !== 'object' || Array.isArray(payload)) return false;
    const exp = (payload as { exp?: unknown }).exp;
    return typeof exp === 'number' && exp * 1000 > now + EXPIRY_MARGIN_MS;
  } catch {
    return false;
  }
}

function tokenOf(answer: LoginAnswer): string {
  const nested = answer.token?.access;
  if (nested) return String(nested);
  return answer.access === undefined || answer.access === null ? '' : String(answer.access);
}

/** The persistent sign-in: access token and signed-in user. */
export const SessionStore = {
  token(): string {
    return localStorage.getItem(TOKEN_KEY) ?? '';
  },

  authenticated(): boolean {
    return tokenIsValid(SessionStore.token());
  },

  user(): UserRecord | null {
    const text = localStorage.getItem(USER_KEY);
    if (text === null) return null;
    try {
      const value: unknown = JSON.parse(text);
      return value !== null && typeof value === 'object' && !Array.isArray(value) ? (value as UserRecord) : null;
    } catch {
      return null;
    }
  },

  /** The signed-in user as text (id, else mobile), naming what this machine keeps per user; null when signed out. */
  userKey(): string | null {
    const user = SessionStore.user();
    const id = user?.id ?? user?.mobile;
    return id === undefined || id === null || String(id) === '' ? null : String(id);
  },

  save(answer: LoginAnswer): void {
    const { token: _token, access: _access, ...user } = answer;
    localStorage.setItem(TOKEN_KEY, tokenOf(answer));
    localStorage.setItem(USER_KEY, JSON.stringify(user));
  },

  updateUser(fields: Partial<UserRecord>): void {
    localStorage.setItem(USER_KEY, JSON.stringify({ ...(SessionStore.user() ?? {}), ...fields }));
  },

  clear(): void {
    localStorage.removeItem(TOKEN_KEY);
    localStorage.removeItem(USER_KEY);
  },
};
