import { afterEach, describe, expect, it } from 'vitest';
import { SessionStore, TOKEN_KEY, USER_KEY, tokenIsValid } from './session';
import { readPreference, writePreference } from './preferences';
import { tokenExpiringIn, tokenWithPayload } from '../testing/tokens';

afterEach(() => localStorage.clear());

describe('token expiry test', () => {
  const now = 1_700_000_000_000;
  const nowSeconds = now / 1000;

  it.each([
    ['exp 11 s ahead', tokenWithPayload({ exp: nowSeconds + 11 }), true],
    ['exp exactly 10 s ahead', tokenWithPayload({ exp: nowSeconds + 10 }), false],
    ['exp 5 s ahead', tokenWithPayload({ exp: nowSeconds + 5 }), false],
    ['exp as text', tokenWithPayload({ exp: String(nowSeconds + 3600) }), false],
    ['no exp', tokenWithPayload({ sub: 'x' }), false],
    ['payload is a list', tokenWithPayload([nowSeconds + 3600]), false],
    ['empty token', '', false],
    ['one segment', 'abc', false],
    ['empty second segment', 'abc..def', false],
    ['undecodable segment', 'abc.%%%%.def', false],
    ['not JSON', `abc.${btoa('not json')}.def`, false],
  ])('%s', (_name, token, valid) => {
    expect(tokenIsValid(token, now)).toBe(valid);
  });

  it('decodes base64url without padding, with "-" and "_"', () => {
    // "?" and ">" make the base64 alphabet's "/" and "+" characters appear.
    const token = tokenWithPayload({ exp: nowSeconds + 60, note: '??>>>' });
    const payload = token.split('.')[1];
    expect(payload).toMatch(/[-_]/);
    expect(payload).not.toMatch(/=/);
    expect(tokenIsValid(token, now)).toBe(true);
  });

  it('tests a token of two segments on its second', () => {
    const [head, payload] = tokenWithPayload({ exp: nowSeconds + 60 }).split('.');
    expect(tokenIsValid(`${head}.${payload}`, now)).toBe(true);
  });
});

describe('SessionStore', () => {
  it('saves the nested token over the top-level one and keeps the record without them', () => {
    SessionStore.save({ token: { access: 'nested' }, access: 'top', mobile: '13800000000', vip: 2 });
    expect(SessionStore.token()).toBe('nested');
    expect(SessionStore.user()).toEqual({ mobile: '13800000000', vip: 2 });
  });

  it('falls back to the top-level token, then to empty text', () => {
    SessionStore.save({ token: { access: '' }, access: 'top' });
    expect(SessionStore.token()).toBe('top');
    SessionStore.save({ nickname: 'n' });
    expect(SessionStore.token()).toBe('');
    expect(SessionStore.authenticated()).toBe(false);
  });

  it('authenticated applies the expiry test to the stored token', () => {
    SessionStore.save({ access: tokenExpiringIn(3600) });
    expect(SessionStore.authenticated()).toBe(true);
    SessionStore.save({ access: tokenExpiringIn(5) });
    expect(SessionStore.authenticated()).toBe(false);
  });

  it('update lays new members over the stored record', () => {
    SessionStore.save({ access: 't', nickname: 'old', city: '北京' });
    SessionStore.updateUser({ nickname: 'new', email: 'a@b.c' });
    expect(SessionStore.user()).toEqual({ nickname: 'new', city: '北京', email: 'a@b.c' });
  });

  it('update on an empty store stores exactly the given members', () => {
    SessionStore.updateUser({ nickname: 'only' });
    expect(SessionStore.user()).toEqual({ nickname: 'only' });
  });

  it('user is null when nothing or unreadable text is stored', () => {
    expect(SessionStore.user()).toBeNull();
    localStorage.setItem(USER_KEY, '{broken');
    expect(SessionStore.user()).toBeNull();
  });

  it('clear removes only the two sign-in keys', () => {
    SessionStore.save({ access: 't', mobile: '1' });
    const kept = {
      'qurel.notifications': 'false',
      'qurel.autoVoice': 'true',
      'qurel.haptics': 'false',
      'qurel.question.analysis.7': '{"score":80}',
    };
    Object.entries(kept).forEach(([key, value]) => localStorage.setItem(key, value));
    SessionStore.clear();
    expect(localStorage.getItem(TOKEN_KEY)).toBeNull();
    expect(localStorage.getItem(USER_KEY)).toBeNull();
    Object.entries(kept).forEach(([key, value]) => expect(localStorage.getItem(key)).toBe(value));
  });
});

describe('preferences', () => {
  it.each([
    [null, true],
    ['false', false],
    ['true', true],
    ['False', true],
    ['0', true],
  ])('stored %s reads as %s', (stored, on) => {
    if (stored !== null) localStorage.setItem('qurel.notifications', stored);
    expect(readPreference('notifications')).toBe(on);
  });

  it('writing raises qurel:preferences after storing', () => {
    let seen: string | null = null;
    const listener = () => (seen = localStorage.getItem('qurel.autoVoice'));
    window.addEventListener('qurel:preferences', listener);
    writePreference('autoVoice', false);
    window.removeEventListener('qurel:preferences', listener);
    expect(seen).toBe('false');
  });
});
