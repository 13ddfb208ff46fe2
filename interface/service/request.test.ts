import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { phoneLogin, request, requestUrl } from './request';

// Plain calls by path, as the endpoint function makes them.
const get = <T>(path: string) => request<T>(path, { method: 'GET' });
const post = <T>(path: string, body: unknown, authenticated = true) => request<T>(path, { method: 'POST', body }, authenticated);
const patch = (path: string, body: unknown) => request(path, { method: 'PATCH', body });
const del = (path: string) => request(path, { method: 'DELETE' });
import { configureServiceBaseUrl, normaliseBaseUrl, resolveServiceBaseUrl } from './config';
import { SessionStore } from './session';
import { tokenExpiringIn } from '../testing/tokens';
import { LONG_LIMIT_MS, PLAIN_LIMIT_MS, timeLimitOf, type RequestMethod } from './timeLimits';

const BASE = 'https://svc.example.com/api/app/';

interface Answer {
  status?: number;
  body?: string;
}

let fetchMock: ReturnType<typeof vi.fn>;
let expiredEvents = 0;
const countExpired = () => (expiredEvents += 1);

function answer({ status = 200, body = '' }: Answer) {
  fetchMock.mockResolvedValueOnce(new Response(body === '' ? null : body, { status }));
}

beforeEach(() => {
  window.__QUREL_SERVICE_BASE_URL__ = BASE + '/';
  configureServiceBaseUrl(false);
  fetchMock = vi.fn();
  vi.stubGlobal('fetch', fetchMock);
  SessionStore.save({ access: tokenExpiringIn(3600), mobile: '13800000000' });
  expiredEvents = 0;
  window.addEventListener('qurel:auth-expired', countExpired);
});

afterEach(() => {
  window.removeEventListener('qurel:auth-expired', countExpired);
  vi.unstubAllGlobals();
  delete window.__QUREL_SERVICE_BASE_URL__;
  localStorage.clear();
});

describe('answers to results', () => {
  it.each<[string, Answer, unknown]>([
    ['envelope with null data', { body: '{"code":2000,"msg":"ok","data":null}' }, null],
    ['code as text "2000" with a list', { body: '{"code":"2000","data":[1,2]}' }, [1, 2]],
    ['empty body', { body: '' }, {}],
    ['plain list', { body: '[{"id":1}]' }, [{ id: 1 }]],
    ['object without code and data', { body: '{"id":3,"title":"x"}' }, { id: 3, title: 'x' }],
    ['object with data but no code', { body: '{"data":{"a":1}}' }, { a: 1 }],
    ['status 201 envelope', { status: 201, body: '{"code":2000,"data":"made"}' }, 'made'],
  ])('%s', async (_name, reply, expected) => {
    answer(reply);
    await expect(get('jobs/')).resolves.toEqual(expected);
  });
});

describe('answers to failure texts', () => {
  it.each<[string, Answer, string]>([
    ['status 400 with one member holding two texts', { status: 400, body: '{"mobile":["格式错误","必填"]}' }, '格式错误,必填'],
    ['empty msg, no detail, first member code 5000', { body: '{"code":5000,"msg":""}' }, '5000'],
    ['msg wins over detail', { body: '{"code":4000,"msg":"参数错误","detail":"d"}' }, '参数错误'],
    ['detail when msg is missing', { status: 403, body: '{"detail":"无权访问"}' }, '无权访问'],
    ['code null is failure', { body: '{"code":null,"msg":"坏了"}' }, '坏了'],
    ['code empty text is failure', { body: '{"code":"","msg":"空码"}' }, '空码'],
    ['HTML page on 502', { status: 502, body: '<html><body>Bad Gateway</body></html>' }, '服务返回了无法识别的数据（HTTP 502）'],
    ['truncated JSON on 200', { body: '{"code":2000,"da' }, '服务返回了无法识别的数据（HTTP 200）'],
    ['empty body on 404', { status: 404 }, '请求失败（HTTP 404）'],
    ['bare text on 500', { status: 500, body: '"服务器开小差了"' }, '服务器开小差了'],
    ['bare number on 500', { status: 500, body: '42' }, '请求失败（HTTP 500）'],
    ['null on 500', { status: 500, body: 'null' }, '请求失败（HTTP 500）'],
    ['list of texts on 400', { status: 400, body: '["第一条","第二条"]' }, '第一条'],
    ['empty list on 400', { status: 400, body: '[]' }, '请求失败（HTTP 400）'],
    ['all members empty', { status: 400, body: '{"msg":"","detail":null}' }, '请求失败（HTTP 400）'],
    ['first member is an object', { status: 400, body: '{"errors":{"msg":"内层错误"}}' }, '内层错误'],
  ])('%s', async (_name, reply, text) => {
    answer(reply);
    await expect(get('jobs/')).rejects.toThrow(text);
    expect(SessionStore.token()).not.toBe('');
  });

  it('a refused connection names the normalised base URL', async () => {
    fetchMock.mockRejectedValueOnce(new TypeError('Failed to fetch'));
    await expect(get('jobs/')).rejects.toThrow(`无法连接后端服务（${BASE}），请确认服务已启动`);
  });
});

describe('sign-in rules', () => {
  it('a token expiring within 10 s is not sent: store cleared, event raised', async () => {
    SessionStore.save({ access: tokenExpiringIn(5) });
    await expect(get('jobs/')).rejects.toThrow('登录状态已过期，请重新登录');
    expect(fetchMock).not.toHaveBeenCalled();
    expect(SessionStore.token()).toBe('');
    expect(expiredEvents).toBe(1);
  });

  it('code 4001 on status 200 signs out with the service message', async () => {
    answer({ body: '{"code":4001,"msg":"登录已失效"}' });
    await expect(get('jobs/')).rejects.toThrow('登录已失效');
    expect(SessionStore.token()).toBe('');
    expect(SessionStore.user()).toBeNull();
    expect(expiredEvents).toBe(1);
  });

  it('a 401 clears the sign-in even on an unauthenticated call', async () => {
    answer({ status: 401, body: '' });
    await expect(post('send_phone_sms_code/', { mobile: '13800000000' }, false)).rejects.toThrow('请求失败（HTTP 401）');
    expect(SessionStore.token()).toBe('');
    expect(expiredEvents).toBe(1);
  });

  it('authenticated calls carry "JWT {token}"; unauthenticated ones no Authorization', async () => {
    const token = SessionStore.token();
    answer({ body: '[]' });
    await get('jobs/');
    expect(fetchMock.mock.calls[0][1].headers.Authorization).toBe(`JWT ${token}`);
    answer({ body: '{}' });
    await post('send_phone_sms_code/', { mobile: '1' }, false);
    expect(fetchMock.mock.calls[1][1].headers.Authorization).toBeUndefined();
  });

  it('phone login stores the answer before returning it, and nothing on failure', async () => {
    SessionStore.clear();
    const token = tokenExpiringIn(3600);
    answer({ body: JSON.stringify({ code: 2000, data: { mobile: '13900000000', token: { access: token } } }) });
    const result = await phoneLogin('13900000000', '246810');
    expect(result.mobile).toBe('13900000000');
    expect(SessionStore.token()).toBe(token);
    expect(JSON.parse(fetchMock.mock.calls[0][1].body)).toEqual({ mobile: '13900000000', sms_code: '246810' });

    SessionStore.clear();
    answer({ status: 400, body: '{"code":4000,"msg":"验证码错误"}' });
    await expect(phoneLogin('13900000000', '000000')).rejects.toThrow('验证码错误');
    expect(SessionStore.token()).toBe('');
  });
});

describe('requests sent', () => {
  it('GET carries JSON content type; multipart POST leaves the type to the client', async () => {
    answer({ body: '[]' });
    await get('jobs/');
    const [, getInit] = fetchMock.mock.calls[0];
    expect(getInit.method).toBe('GET');
    expect(getInit.headers['Content-Type']).toBe('application/json');
    expect(getInit.body).toBeUndefined();

    const form = new FormData();
    form.append('file', new Blob(['x']), 'a.pdf');
    answer({ body: '{}' });
    await post('resumes/', form);
    const [, postInit] = fetchMock.mock.calls[1];
    expect(postInit.headers['Content-Type']).toBeUndefined();
    expect(postInit.body).toBe(form);
  });

  it('methods and bodies of post, patch, del and request', async () => {
    for (let i = 0; i < 4; i += 1) answer({ body: '{}' });
    await post('interviews/7/finish/', {});
    await patch('questions/3/', { is_favorite: true });
    await del('notices/9/');
    await request('jobs/', {});
    const calls = fetchMock.mock.calls.map(([url, init]) => [url, init.method, init.body]);
    expect(calls).toEqual([
      [`${BASE}interviews/7/finish/`, 'POST', '{}'],
      [`${BASE}questions/3/`, 'PATCH', '{"is_favorite":true}'],
      [`${BASE}notices/9/`, 'DELETE', undefined],
      [`${BASE}jobs/`, 'GET', undefined],
    ]);
  });

  it('a base URL ending in two slashes is used with one; a leading slash on the path changes nothing', () => {
    expect(requestUrl('jobs/')).toBe(`${BASE}jobs/`);
    expect(requestUrl('/jobs/')).toBe(`${BASE}jobs/`);
  });
});

describe('base URL resolution', () => {
  it.each([
    [{ injected: 'https://a.example/api/app//', hosted: true, origin: 'qurel://localhost' }, 'https://a.example/api/app/'],
    [{ hosted: true, origin: 'qurel://localhost' }, 'http://127.0.0.1:8780/api/app/'],
    [{ hosted: true, buildDefault: 'https://b.example/api/app', origin: 'qurel://localhost' }, 'https://b.example/api/app/'],
    [{ hosted: false, origin: 'http://127.0.0.1:8791' }, 'http://127.0.0.1:8791/api/app/'],
    [{ injected: '', hosted: false, origin: 'http://localhost:5173' }, 'http://localhost:5173/api/app/'],
  ])('%o gives %s', (sources, expected) => {
    expect(resolveServiceBaseUrl(sources)).toBe(expected);
  });

  it('normalises runs of trailing slashes to one', () => {
    expect(normaliseBaseUrl('https://x/api/app///')).toBe('https://x/api/app/');
  });
});

describe('time limits', () => {
  /** A fetch that never answers, like a service that accepted the connection and stays silent; it ends only when aborted. */
  function silentService(): AbortSignal[] {
    const signals: AbortSignal[] = [];
    fetchMock.mockImplementation(
      (_url: string, init: RequestInit) =>
        new Promise((_resolve, reject) => {
          if (!init.signal) return;
          signals.push(init.signal);
          init.signal.addEventListener('abort', () => reject(new DOMException('The operation was aborted.', 'AbortError')));
        }),
    );
    return signals;
  }

  /** Settles the call's promise into a readable outcome without an unhandled rejection. */
  function outcomeOf(call: Promise<unknown>) {
    const outcome: { settled: boolean; error?: unknown } = { settled: false };
    call.then(
      () => (outcome.settled = true),
      (error: unknown) => Object.assign(outcome, { settled: true, error }),
    );
    return outcome;
  }

  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it.each<[string, () => Promise<unknown>, number]>([
    ['a list read', () => get('jobs/'), PLAIN_LIMIT_MS],
    ['a plain write', () => post('feedbacks/', { content: 'x' }), PLAIN_LIMIT_MS],
    ['a sign-in', () => phoneLogin('13900000000', '246810'), PLAIN_LIMIT_MS],
    ['an interview reply', () => post('interviews/7/reply/', { answer: '' }), LONG_LIMIT_MS],
    ['a transcription', () => post('interviews/7/transcribe/', { audio_base64: '' }), LONG_LIMIT_MS],
  ])('%s that never answers ends with the timeout text at its limit, and its request is aborted', async (_name, call, limit) => {
    const signals = silentService();
    const outcome = outcomeOf(call());
    await vi.advanceTimersByTimeAsync(limit - 1);
    expect(outcome.settled).toBe(false);
    expect(signals[0].aborted).toBe(false);
    await vi.advanceTimersByTimeAsync(1);
    expect(outcome.error).toBeInstanceOf(Error);
    expect((outcome.error as Error).message).toBe('服务响应超时，请稍后重试');
    expect(signals[0].aborted).toBe(true);
  });

  it('an answer whose body stalls after its headers runs out too', async () => {
    fetchMock.mockResolvedValueOnce(new Response(new ReadableStream({ start: (controller) => controller.enqueue(new TextEncoder().encode('{"code":')) })));
    const outcome = outcomeOf(get('jobs/'));
    await vi.advanceTimersByTimeAsync(PLAIN_LIMIT_MS);
    expect((outcome.error as Error).message).toBe('服务响应超时，请稍后重试');
  });

  it('an answer in time leaves no timer behind, and a timed-out call does not sign out', async () => {
    answer({ body: '[]' });
    await expect(get('jobs/')).resolves.toEqual([]);
    expect(vi.getTimerCount()).toBe(0);

    silentService();
    const outcome = outcomeOf(get('jobs/'));
    await vi.advanceTimersByTimeAsync(PLAIN_LIMIT_MS);
    expect(outcome.settled).toBe(true);
    expect(SessionStore.token()).not.toBe('');
    expect(expiredEvents).toBe(0);
  });

  it('a call its caller drops ends at once with the reason, aborts its request and leaves no timer', async () => {
    const signals = silentService();
    const drop = new AbortController();
    const outcome = outcomeOf(request('interviews/7/reply/', { method: 'POST', body: {}, signal: drop.signal }));
    await vi.advanceTimersByTimeAsync(1000);
    drop.abort();
    await vi.advanceTimersByTimeAsync(0);
    expect((outcome.error as Error).name).toBe('AbortError');
    expect(signals[0].aborted).toBe(true);
    expect(vi.getTimerCount()).toBe(0);
  });

  it('a call dropped before it is sent sends nothing', async () => {
    const drop = new AbortController();
    drop.abort();
    await expect(request('jobs/', { signal: drop.signal })).rejects.toMatchObject({ name: 'AbortError' });
    expect(fetchMock).not.toHaveBeenCalled();
  });
});

describe('kinds of call', () => {
  it.each<[RequestMethod, string, number]>([
    ['GET', 'jobs/', PLAIN_LIMIT_MS],
    ['GET', 'interviews/7/', PLAIN_LIMIT_MS],
    ['DELETE', 'jobs/3/', PLAIN_LIMIT_MS],
    ['DELETE', 'interviews/7/', PLAIN_LIMIT_MS],
    ['POST', 'phone_login/', PLAIN_LIMIT_MS],
    ['POST', 'resumes/4/update-profile/', PLAIN_LIMIT_MS],
    ['POST', 'resumes/create-online/', PLAIN_LIMIT_MS],
    ['POST', 'questions/', PLAIN_LIMIT_MS],
    ['POST', 'questions/3/practice/', PLAIN_LIMIT_MS],
    ['POST', 'payments/create/', PLAIN_LIMIT_MS],
    ['GET', 'analyses/token-usage/', PLAIN_LIMIT_MS],
    ['POST', 'jobs/', LONG_LIMIT_MS],
    ['PATCH', 'jobs/3/', LONG_LIMIT_MS],
    ['POST', 'jobs/recognize-jd/', LONG_LIMIT_MS],
    ['POST', 'jobs/3/smart-answer/', LONG_LIMIT_MS],
    ['POST', 'analyses/generate-match/', LONG_LIMIT_MS],
    ['POST', 'questions/generate/', LONG_LIMIT_MS],
    ['POST', 'questions/3/ai-answer/', LONG_LIMIT_MS],
    ['POST', 'questions/3/analyze-answer/', LONG_LIMIT_MS],
    ['POST', 'resumes/', LONG_LIMIT_MS],
    ['POST', 'resumes/smart-fill/', LONG_LIMIT_MS],
    ['POST', 'resumes/analyze-text/', LONG_LIMIT_MS],
    ['POST', 'resumes/optimize-profile/', LONG_LIMIT_MS],
    ['POST', 'interviews/', LONG_LIMIT_MS],
    ['POST', '/interviews/7/reply/', LONG_LIMIT_MS],
    ['POST', 'interviews/7/finish/', LONG_LIMIT_MS],
    ['POST', 'interviews/7/transcribe/', LONG_LIMIT_MS],
  ])('%s %s waits %i ms', (method, path, limit) => {
    expect(timeLimitOf(method, path)).toBe(limit);
  });
});
