// Builds unsigned test tokens; the interface never checks signatures.
const base64url = (text: string) =>
  btoa(String.fromCharCode(...new TextEncoder().encode(text)))
    .replace(/\+/g, '-')
    .replace(/\//g, '_')
    .replace(/=+$/, '');

export function tokenWithPayload(payload: unknown): string {
  return `${base64url('{"alg":"HS256","typ":"JWT"}')}.${base64url(JSON.stringify(payload))}.signature`;
}

/** A token expiring the given number of seconds from now. */
export function tokenExpiringIn(seconds: number, now = Date.now()): string {
  return tokenWithPayload({ exp: Math.floor(now / 1000) + seconds, sub: 'user' });
}
