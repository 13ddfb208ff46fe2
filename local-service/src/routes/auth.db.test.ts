import fs from 'node:fs';
import path from 'node:path';
import { SignJWT } from 'jose';
import pg from 'pg';
import { afterAll, beforeAll, describe, expect, it, vi } from 'vitest';
import { startService, type TestService } from '../../../testing/service.ts';

describe('sign-in with a fixed code', () => {
  let service: TestService;
  beforeAll(async () => {
    service = await startService();
  });
  afterAll(() => service.close());

  it.each([
    ['empty', '', '请输入手机号'],
    ['ten digits', '1380013800', '请输入正确的 11 位手机号'],
    ['not mainland', '23800138000', '请输入正确的 11 位手机号'],
    ['letters', '1380013800a', '请输入正确的 11 位手机号'],
    ['a number', 13800138000, '手机号格式不正确'],
  ])('refuses a mobile that is %s', async (_case, mobile, msg) => {
    const answer = await service.call('POST', 'send_phone_sms_code/', { mobile });
    expect(answer).toMatchObject({ status: 400, code: 4000, msg });
  });

  it('sends one code per mobile per minute', async () => {
    expect((await service.call('POST', 'send_phone_sms_code/', { mobile: '13900000001' })).code).toBe(2000);
    const again = await service.call('POST', 'send_phone_sms_code/', { mobile: '13900000001' });
    expect(again.status).toBe(429);
    expect(again.msg).toMatch(/^验证码发送过于频繁，请 \d+ 秒后再试$/);
  });

  it('creates the user on first sign-in and answers the record with token.access', async () => {
    const first = await service.call<Record<string, unknown>>('POST', 'phone_login/', { mobile: '13900000002', sms_code: '246810' });
    expect(first.code).toBe(2000);
    expect(first.data).toMatchObject({ mobile: '13900000002', gender: 0, token: { access: expect.any(String) } });
    const token = (first.data.token as { access: string }).access;
    const payload = JSON.parse(Buffer.from(token.split('.')[1], 'base64url').toString());
    expect(payload.exp - Math.floor(Date.now() / 1000)).toBeGreaterThan(3500);
    const second = await service.call<Record<string, unknown>>('POST', 'phone_login/', { mobile: '13900000002', sms_code: '246810' });
    expect(second.data.id).toBe(first.data.id);
  });

  it('lets wrong guesses at a number that asked for no code lock nothing', async () => {
    for (let attempt = 0; attempt < 6; attempt += 1) {
      expect((await service.call('POST', 'phone_login/', { mobile: '13900000005', sms_code: '135790' })).status).toBe(400);
    }
    expect((await service.call('POST', 'phone_login/', { mobile: '13900000005', sms_code: '246810' })).code).toBe(2000);
  });

  it('answers every list empty for a new user', async () => {
    const token = await service.signIn('13900000003');
    for (const list of ['jobs/', 'resumes/', 'questions/', 'interviews/', 'analyses/', 'notices/']) {
      expect(await service.call('GET', list, undefined, token)).toMatchObject({ status: 200, code: 2000, data: [] });
    }
  });

  it('refuses missing, forged and expired tokens with 4001', async () => {
    const token = await service.signIn('13900000004');
    const secret = new TextEncoder().encode(fs.readFileSync(path.join(service.dataDir, 'jwt-secret'), 'utf8').trim());
    const userId = JSON.parse(Buffer.from(token.split('.')[1], 'base64url').toString()).sub;
    const expired = await new SignJWT({}).setProtectedHeader({ alg: 'HS256' }).setSubject(userId).setExpirationTime(Math.floor(Date.now() / 1000) - 5).sign(secret);
    const forged = await new SignJWT({}).setProtectedHeader({ alg: 'HS256' }).setSubject(userId).setExpirationTime('1h').sign(new TextEncoder().encode('x'.repeat(64)));
    const [head, body] = token.split('.');
    const unsigned = `${head}.${body}.`;
    for (const bad of [undefined, expired, forged, unsigned, 'garbage']) {
      expect(await service.call('GET', 'jobs/', undefined, bad)).toMatchObject({ status: 401, code: 4001 });
    }
    expect((await service.call('GET', 'jobs/', undefined, token)).code).toBe(2000);
  });

  it('checks the token before reading the body', async () => {
    expect(await service.call('POST', 'jobs/', '{"title":')).toMatchObject({ status: 401, code: 4001 });
    const token = await service.signIn('13900000006');
    expect(await service.call('POST', 'jobs/', '{"title":', token)).toMatchObject({ status: 400, msg: '请求数据不是有效的 JSON' });
  });

  it.each([
    ['malformed JSON', 'POST', 'phone_login/', '{"mobile":', 400, 4000, '请求数据不是有效的 JSON'],
    ['a prototype-poisoning body', 'POST', 'phone_login/', '{"__proto__":{"admin":true}}', 400, 4000, '请求数据不是有效的 JSON'],
    ['a JSON list', 'POST', 'phone_login/', '[1,2]', 400, 4000, '请求数据格式不正确'],
    ['an unknown path', 'GET', 'no-such-thing/', undefined, 404, 4004, '接口不存在'],
  ])('answers %s with an envelope', async (_case, method, route, body, status, code, msg) => {
    expect(await service.call(method, route, body)).toMatchObject({ status, code, msg });
  });

  it('allows the desktop origin by CORS and no other', async () => {
    const preflight = (origin: string) =>
      fetch(`${service.base}/api/app/jobs/`, {
        method: 'OPTIONS',
        headers: { Origin: origin, 'Access-Control-Request-Method': 'GET', 'Access-Control-Request-Headers': 'authorization,content-type' },
      });
    expect((await preflight('qurel://localhost')).headers.get('access-control-allow-origin')).toBe('qurel://localhost');
    expect((await preflight('https://evil.example')).headers.get('access-control-allow-origin')).toBeNull();
  });
});

describe('sign-in with random codes', () => {
  let service: TestService;
  const lines: string[] = [];
  const codeOf = (mobile: string) => lines.filter((line) => line.startsWith(`[sms] ${mobile} `)).pop()?.split(' ').pop() ?? '';
  beforeAll(async () => {
    service = await startService({ fixedSmsCode: '' }, { log: { info: (line) => lines.push(line), error: () => undefined } });
  });
  afterAll(() => service.close());

  it('logs the code, accepts it once, and keeps only its hash', async () => {
    await service.call('POST', 'send_phone_sms_code/', { mobile: '13700000001' });
    const code = codeOf('13700000001');
    expect(code).toMatch(/^\d{6}$/);
    if (service.databaseUrl) {
      const client = new pg.Client({ connectionString: service.databaseUrl });
      await client.connect();
      const stored = (await client.query("SELECT code_hash FROM sms_codes WHERE mobile = '13700000001'")).rows;
      await client.end();
      expect(stored).toEqual([{ code_hash: expect.stringMatching(/^[0-9a-f]{64}$/) }]);
    }
    const wrong = code === '000000' ? '111111' : '000000';
    expect((await service.call('POST', 'phone_login/', { mobile: '13700000001', sms_code: wrong })).msg).toBe('验证码错误，请重新输入');
    expect((await service.call('POST', 'phone_login/', { mobile: '13700000001', sms_code: code })).code).toBe(2000);
    expect((await service.call('POST', 'phone_login/', { mobile: '13700000001', sms_code: code })).status).toBe(400);
    for (const file of ['service.sqlite3', 'service.sqlite3-wal'].map((name) => path.join(service.dataDir, name))) {
      if (fs.existsSync(file)) expect(fs.readFileSync(file).includes(Buffer.from(code))).toBe(false);
    }
  });

  it('sends one code when several requests for it arrive at the same moment', async () => {
    const all = await Promise.all(Array.from({ length: 4 }, () => service.call('POST', 'send_phone_sms_code/', { mobile: '13700000005' })));
    expect(all.filter((answer) => answer.status === 200)).toHaveLength(1);
    expect(lines.filter((line) => line.startsWith('[sms] 13700000005 '))).toHaveLength(1);
  });

  it('ends the code, not the number, after five wrong codes: a new code asked for after the interval signs in', async () => {
    const mobile = '13700000002';
    await service.call('POST', 'send_phone_sms_code/', { mobile });
    const code = codeOf(mobile);
    const wrong = code === '000000' ? '111111' : '000000';
    for (let attempt = 1; attempt <= 5; attempt += 1) {
      const msg = attempt < 5 ? '验证码错误，请重新输入' : '验证码错误次数过多，请重新获取验证码';
      expect(await service.call('POST', 'phone_login/', { mobile, sms_code: wrong })).toMatchObject({ status: 400, msg });
    }
    expect(await service.call('POST', 'phone_login/', { mobile, sms_code: code })).toMatchObject({ status: 400, msg: '验证码错误次数过多，请重新获取验证码' });
    expect((await service.call('POST', 'send_phone_sms_code/', { mobile })).msg).toMatch(/^验证码发送过于频繁，请 \d+ 秒后再试$/);

    vi.useFakeTimers({ toFake: ['Date'], now: Date.now() + 61_000 });
    try {
      expect((await service.call('POST', 'send_phone_sms_code/', { mobile })).code).toBe(2000);
      const fresh = codeOf(mobile);
      expect((await service.call('POST', 'phone_login/', { mobile, sms_code: fresh })).code).toBe(2000);
    } finally {
      vi.useRealTimers();
    }
  });

  it('counts wrong codes only against a code that was sent', async () => {
    for (let attempt = 0; attempt < 6; attempt += 1) {
      const guess = await service.call('POST', 'phone_login/', { mobile: '13700000003', sms_code: '123456' });
      expect(guess).toMatchObject({ status: 400, msg: '验证码已过期或未发送，请重新获取' });
    }
    expect((await service.call('POST', 'send_phone_sms_code/', { mobile: '13700000003' })).code).toBe(2000);
    expect((await service.call('POST', 'phone_login/', { mobile: '13700000003', sms_code: codeOf('13700000003') })).code).toBe(2000);
  });

  it('keeps the signing secret private to the owner', () => {
    expect(fs.statSync(path.join(service.dataDir, 'jwt-secret')).mode & 0o777).toBe(0o600);
  });
});

describe('sending codes', () => {
  let service: TestService;
  const lines: string[] = [];
  const send = (mobile: string) => service.call('POST', 'send_phone_sms_code/', { mobile });
  const later = async <T>(ms: number, work: () => Promise<T>): Promise<T> => {
    vi.useFakeTimers({ toFake: ['Date'], now: Date.now() + ms });
    try {
      return await work();
    } finally {
      vi.useRealTimers();
    }
  };
  beforeAll(async () => {
    service = await startService(
      { fixedSmsCode: '', smsLimits: { perMobileDaily: 3, perAddressDaily: 6 } },
      { log: { info: (line) => lines.push(line), error: () => undefined } },
    );
  });
  afterAll(() => service.close());

  it('sends a number at most its daily count of codes, and again the next day', async () => {
    const mobile = '13700000011';
    const day = 24 * 3600 * 1000;
    for (const [offset, msg] of [[0, 'success'], [61_000, 'success'], [122_000, 'success'], [183_000, '该手机号今日获取验证码次数已达上限，请明天再试']] as const) {
      expect(await later(offset, () => send(mobile))).toMatchObject({ status: msg === 'success' ? 200 : 429, msg });
    }
    expect(lines.filter((line) => line.startsWith(`[sms] ${mobile} `))).toHaveLength(3);
    expect((await later(day, () => send(mobile))).code).toBe(2000);
  });

  it('sends one client address at most its daily count of codes', async () => {
    const sent = lines.length;
    const answers = [];
    for (let n = 0; n < 6; n += 1) answers.push(await send(`1370000002${n}`));
    // This address had three codes today (the test above; a refused one counts nothing): three more, then the limit.
    expect(answers.map((answer) => answer.msg)).toEqual([
      ...Array(3).fill('success'),
      ...Array(3).fill('当前网络今日获取验证码次数过多，请明天再试'),
    ]);
    expect(lines.length - sent).toBe(3);
    expect(answers.at(-1)).toMatchObject({ status: 429, code: 4029 });
  });

  it('counts the client address a local proxy passes on, not the proxy itself', async () => {
    const sendFrom = async (address: string, mobile: string) => {
      const response = await fetch(`${service.base}/api/app/send_phone_sms_code/`, {
        method: 'POST',
        headers: { 'Content-Type': 'application/json', 'X-Forwarded-For': address },
        body: JSON.stringify({ mobile }),
      });
      return ((await response.json()) as { msg: string }).msg;
    };
    // The loopback address is used up by the test above; each client behind the proxy has its own count.
    expect(await sendFrom('203.0.113.7', '13700000031')).toBe('success');
    const answers = [];
    for (let n = 0; n < 6; n += 1) answers.push(await sendFrom('198.51.100.9', `1370000004${n}`));
    expect(answers).toEqual(Array(6).fill('success'));
    // A client cannot pose as another by writing the header itself: the entry the proxy added is the one read.
    expect(await sendFrom('203.0.113.99, 198.51.100.9', '13700000049')).toBe('当前网络今日获取验证码次数过多，请明天再试');
  });
});
