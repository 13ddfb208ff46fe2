import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { AnswerOf } from '../../contract/endpoints';
import type { JobRecord } from '../../contract/records/jobs';
import { configureServiceBaseUrl } from './config';
import { api, multipartForm } from './request';
import { SessionStore } from './session';
import { tokenExpiringIn } from '../testing/tokens';

const BASE = 'https://svc.example.com/api/app/';

let fetchMock: ReturnType<typeof vi.fn>;

beforeEach(() => {
  window.__QUREL_SERVICE_BASE_URL__ = BASE;
  configureServiceBaseUrl(false);
  fetchMock = vi.fn(async () => new Response('{"code":2000,"data":{"id":1}}'));
  vi.stubGlobal('fetch', fetchMock);
});

afterEach(() => {
  vi.unstubAllGlobals();
  delete window.__QUREL_SERVICE_BASE_URL__;
  localStorage.clear();
});

interface Sent {
  url: string;
  method: string;
  body: unknown;
  authorization: string | undefined;
}

function sent(): Sent {
  const [url, init] = fetchMock.mock.calls[0] as [string, RequestInit & { headers: Record<string, string> }];
  return { url, method: String(init.method), body: init.body, authorization: init.headers.Authorization };
}

describe('calls of the endpoint map', () => {
  const token = tokenExpiringIn(3600);
  beforeEach(() => SessionStore.save({ access: token }));

  it.each<[string, () => Promise<unknown>, Omit<Sent, 'authorization'>, 'signed' | 'open']>([
    ['a list', () => api('GET jobs/'), { url: `${BASE}jobs/`, method: 'GET', body: undefined }, 'signed'],
    ['a change with its parameter', () => api('PATCH jobs/:id/', { params: { id: 3 }, body: { title: '后端' } }), { url: `${BASE}jobs/3/`, method: 'PATCH', body: '{"title":"后端"}' }, 'signed'],
    ['a removal', () => api('DELETE interviews/:id/', { params: { id: '7' } }), { url: `${BASE}interviews/7/`, method: 'DELETE', body: undefined }, 'signed'],
    ['an empty body', () => api('POST questions/:id/favorite/', { params: { id: 5 }, body: {} }), { url: `${BASE}questions/5/favorite/`, method: 'POST', body: '{}' }, 'signed'],
    ['a parameter that is not one segment', () => api('GET payments/:id/', { params: { id: 'a/b?c' } }), { url: `${BASE}payments/a%2Fb%3Fc/`, method: 'GET', body: undefined }, 'signed'],
    ['an agreement, read without a sign-in', () => api('GET agreements/:id/', { params: { id: 'privacy' } }), { url: `${BASE}agreements/privacy/`, method: 'GET', body: undefined }, 'open'],
    ['a sign-in', () => api('POST phone_login/', { body: { mobile: '13800000000', sms_code: '246810' } }), { url: `${BASE}phone_login/`, method: 'POST', body: '{"mobile":"13800000000","sms_code":"246810"}' }, 'open'],
  ])('%s', async (_name, call, expected, access) => {
    await call();
    expect(sent()).toEqual({ ...expected, authorization: access === 'signed' ? `JWT ${token}` : undefined });
  });

  it('a call signed with a given token carries it even after sign-out, and the store stays empty', async () => {
    SessionStore.clear();
    const earlier = tokenExpiringIn(600);
    await api('DELETE interviews/:id/', { params: { id: 9 }, token: earlier });
    expect(sent()).toEqual({ url: `${BASE}interviews/9/`, method: 'DELETE', body: undefined, authorization: `JWT ${earlier}` });
    expect(SessionStore.token()).toBe('');
  });

  it('a multipart form goes as it is, its fields in order and a file under its own name', async () => {
    const file = new File(['%PDF-1.4'], '简历.pdf', { type: 'application/pdf' });
    await api('POST resumes/', { body: multipartForm({ file, name: file.name, file_type: 'pdf' }) });
    const { body } = sent();
    expect(body).toBeInstanceOf(FormData);
    const fields = [...(body as FormData).entries()].map(([name, value]) => [name, value instanceof File ? `file ${value.name}` : value]);
    expect(fields).toEqual([
      ['file', 'file 简历.pdf'],
      ['name', '简历.pdf'],
      ['file_type', 'pdf'],
    ]);
    expect((fetchMock.mock.calls[0][1] as RequestInit & { headers: Record<string, string> }).headers['Content-Type']).toBeUndefined();
  });
});

/** Never run: `tsc` proves that each marked call is refused. */
export function refusedCalls(job: JobRecord): void {
  // @ts-expect-error a path the service does not answer
  void api('GET job/', {});
  // @ts-expect-error a method the path does not take
  void api('DELETE quota/', {});
  // @ts-expect-error a path parameter left out
  void api('GET jobs/:id/');
  // @ts-expect-error a path parameter under another name
  void api('GET jobs/:id/', { params: { job: 1 } });
  // @ts-expect-error a body left out
  void api('POST jobs/recognize-jd/');
  // @ts-expect-error a body member of the wrong type
  void api('POST questions/generate/', { body: { job: job.id, category: 'predicted', count: '5' } });
  // @ts-expect-error a body member misspelt
  void api('POST phone_login/', { body: { mobile: '1', code: '246810' } });
  // @ts-expect-error a value outside the body's choices
  void api('POST interviews/', { body: { job: job.id, interview_type: 'phone' } });
  // @ts-expect-error a body on a read
  void api('GET jobs/', { body: {} });
  // @ts-expect-error members in a body that must be empty
  void api('POST questions/:id/ai-answer/', { params: { id: 1 }, body: { answer: 'x' } });
  // @ts-expect-error a plain object where a multipart form is sent
  void api('POST resumes/', { body: { file: 'x' } });
  // @ts-expect-error a form field the upload does not take
  void api('POST resumes/', { body: multipartForm({ file: new Blob(), name: 'a', file_type: 'pdf', extra: '' }) });
  // @ts-expect-error a form field left out
  void api('POST resumes/', { body: multipartForm({ file: new Blob(), name: 'a' }) });
  // @ts-expect-error an answer taken for another kind of record
  const wrong: JobRecord[] = null as unknown as AnswerOf<'GET questions/'>;
  void wrong;
}
