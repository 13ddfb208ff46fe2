import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { describe, expect, it } from 'vitest';
import { configFromEnv, maskedDatabaseUrl } from './config.ts';
import { spawnService, started } from '../../testing/childService.ts';

const SECRET = 'k'.repeat(32);
const PASSWORD = 'pa55-word';
const read = (env: NodeJS.ProcessEnv) => configFromEnv({ LOCAL_SERVICE_DATA: '/srv/qurel', ...env }, '/repo');

describe('database, secret and files settings', () => {
  it.each([
    ['no database', {}, { databaseUrl: null, jwtSecret: null, filesDir: '/srv/qurel/files' }],
    ['a secret without a database', { LOCAL_SERVICE_JWT_SECRET: SECRET }, { databaseUrl: null, jwtSecret: SECRET }],
    [
      'postgres://',
      { LOCAL_SERVICE_DATABASE_URL: `postgres://app:${PASSWORD}@db.internal:5432/qurel`, LOCAL_SERVICE_JWT_SECRET: SECRET },
      { databaseUrl: `postgres://app:${PASSWORD}@db.internal:5432/qurel`, jwtSecret: SECRET },
    ],
    [
      'postgresql:// over a socket, shared files',
      { LOCAL_SERVICE_DATABASE_URL: 'postgresql:///qurel?host=/run/postgresql', LOCAL_SERVICE_JWT_SECRET: ` ${SECRET} `, LOCAL_SERVICE_FILES: '/mnt/shared/files' },
      { databaseUrl: 'postgresql:///qurel?host=/run/postgresql', jwtSecret: SECRET, filesDir: '/mnt/shared/files' },
    ],
  ])('%s', (_, env, expected) => {
    expect(read(env)).toMatchObject(expected);
  });

  it.each([
    ['a file path', { LOCAL_SERVICE_DATABASE_URL: '/srv/qurel/service.db' }, 'LOCAL_SERVICE_DATABASE_URL'],
    ['another database', { LOCAL_SERVICE_DATABASE_URL: `mysql://app:${PASSWORD}@db/qurel` }, 'LOCAL_SERVICE_DATABASE_URL'],
    ['an http URL', { LOCAL_SERVICE_DATABASE_URL: `http://app:${PASSWORD}@db/qurel` }, 'LOCAL_SERVICE_DATABASE_URL'],
    ['a database without a secret', { LOCAL_SERVICE_DATABASE_URL: `postgres://app:${PASSWORD}@db/qurel` }, 'LOCAL_SERVICE_JWT_SECRET'],
    ['a blank secret', { LOCAL_SERVICE_DATABASE_URL: 'postgres://db/qurel', LOCAL_SERVICE_JWT_SECRET: '   ' }, 'LOCAL_SERVICE_JWT_SECRET'],
    ['a short secret', { LOCAL_SERVICE_DATABASE_URL: 'postgres://db/qurel', LOCAL_SERVICE_JWT_SECRET: 'k'.repeat(31) }, 'at least 32'],
    ['a short secret without a database', { LOCAL_SERVICE_JWT_SECRET: 'secret' }, 'LOCAL_SERVICE_JWT_SECRET'],
    ['development endpoints on a database', { LOCAL_SERVICE_DATABASE_URL: `postgres://app:${PASSWORD}@db/qurel`, LOCAL_SERVICE_JWT_SECRET: SECRET, LOCAL_SERVICE_DEV: '1' }, 'LOCAL_SERVICE_DEV cannot be used with LOCAL_SERVICE_DATABASE_URL'],
    ['a fixed SMS code on a database', { LOCAL_SERVICE_DATABASE_URL: `postgres://app:${PASSWORD}@db/qurel`, LOCAL_SERVICE_JWT_SECRET: SECRET, LOCAL_SERVICE_SMS_CODE: '123456' }, 'LOCAL_SERVICE_SMS_CODE cannot be used with LOCAL_SERVICE_DATABASE_URL'],
    ['both on a database', { LOCAL_SERVICE_DATABASE_URL: `postgres://app:${PASSWORD}@db/qurel`, LOCAL_SERVICE_JWT_SECRET: SECRET, LOCAL_SERVICE_DEV: '1', LOCAL_SERVICE_SMS_CODE: '123456' }, 'LOCAL_SERVICE_DEV and LOCAL_SERVICE_SMS_CODE cannot'],
    ['a public name with a path', { LOCAL_SERVICE_PUBLIC_HOSTS: 'interview.example.com/app' }, 'LOCAL_SERVICE_PUBLIC_HOSTS'],
    ['a public name with a scheme', { LOCAL_SERVICE_PUBLIC_HOSTS: 'https://interview.example.com' }, 'LOCAL_SERVICE_PUBLIC_HOSTS'],
    ['an SMS limit in words', { LOCAL_SERVICE_SMS_DAILY_PER_ADDRESS: 'many' }, 'LOCAL_SERVICE_SMS_DAILY_PER_ADDRESS must be a whole number'],
    ['a negative SMS limit', { LOCAL_SERVICE_SMS_DAILY_PER_MOBILE: '-1' }, 'LOCAL_SERVICE_SMS_DAILY_PER_MOBILE must be a whole number'],
  ])('refuses %s, naming the setting and never the password', (_, env, named) => {
    expect(() => read(env)).toThrow(named);
    expect(() => read(env)).not.toThrow(PASSWORD);
  });

  it.each([
    ['development settings without a database', { LOCAL_SERVICE_DEV: '1', LOCAL_SERVICE_SMS_CODE: '123456' }, { dev: true, fixedSmsCode: '123456', publicHosts: [] }],
    ['an empty SMS code on a database', { LOCAL_SERVICE_DATABASE_URL: 'postgres://db/qurel', LOCAL_SERVICE_JWT_SECRET: SECRET, LOCAL_SERVICE_SMS_CODE: '', LOCAL_SERVICE_DEV: '0' }, { dev: false, fixedSmsCode: '' }],
    ['public names', { LOCAL_SERVICE_PUBLIC_HOSTS: ' interview.example.com, review.example.com:8443 ,,[2001:db8::1]' }, { publicHosts: ['interview.example.com', 'review.example.com:8443', '[2001:db8::1]'] }],
    ['no SMS limits set', {}, { smsLimits: { perMobileDaily: 10, perAddressDaily: 20 } }],
    ['SMS limits, one of them off', { LOCAL_SERVICE_SMS_DAILY_PER_MOBILE: ' 5 ', LOCAL_SERVICE_SMS_DAILY_PER_ADDRESS: '0' }, { smsLimits: { perMobileDaily: 5, perAddressDaily: 0 } }],
  ])('accepts %s', (_, env, expected) => {
    expect(read(env)).toMatchObject(expected);
  });

  it.each([
    [`postgres://app:${PASSWORD}@db:5432/qurel`, 'postgres://app:***@db:5432/qurel'],
    [`postgresql://db/qurel?user=app&password=${PASSWORD}&sslmode=require`, 'postgresql://db/qurel?user=app&password=***&sslmode=require'],
    ['postgres://app@db/qurel', 'postgres://app@db/qurel'],
  ])('shows %s as %s', (url, shown) => {
    expect(maskedDatabaseUrl(url)).toBe(shown);
  });

  it('the service does not start on a database without a secret, and says which setting is missing', async () => {
    const dataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'qurel-config-'));
    try {
      const outcome = await spawnService(dataDir, { LOCAL_SERVICE_DATABASE_URL: `postgres://app:${PASSWORD}@127.0.0.1:1/qurel` });
      if (started(outcome)) {
        await outcome.kill();
        throw new Error('the service started without a signing secret');
      }
      expect(outcome.code).not.toBe(0);
      expect(outcome.output).toContain('LOCAL_SERVICE_JWT_SECRET');
      expect(outcome.output).not.toContain(PASSWORD);
    } finally {
      fs.rmSync(dataDir, { recursive: true, force: true });
    }
  });
});
