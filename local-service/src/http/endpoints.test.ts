import Fastify, { type FastifyInstance } from 'fastify';
import { afterEach, describe, expect, it } from 'vitest';
import type { JobCreateBody } from '../../../contract/records/jobs.ts';
import type { UsersStore } from '../store/users.ts';
import { bodyOf, endpoints, type Endpoints } from './endpoints.ts';
import { readBody, type BodyReader } from './reader.ts';
import { fail } from './result.ts';
import { tokenIssuer } from './tokens.ts';

// Only the registration is under test: no token is ever checked here, so no user is ever looked up.
const AUTH = { tokens: tokenIssuer(new Uint8Array(32), 60), stores: { users: {} as UsersStore } };
const TEXT = { label: '岗位名称', max: 100 };
const REFUSED = fail(400, '不接受');

let app: FastifyInstance | null = null;
afterEach(() => app?.close());

/** A service with one group of routes under `prefix`. */
async function group(prefix: string, register: (route: Endpoints) => void): Promise<FastifyInstance> {
  app = Fastify({ routerOptions: { ignoreTrailingSlash: true } });
  await app.register(async (routes) => register(endpoints(routes, AUTH)), { prefix });
  await app.ready();
  return app;
}

describe('routes registered from the endpoint map', () => {
  it.each([
    ['a call of the page', '/api/app', 'GET agreements/:id/', 'GET', '/api/app/agreements/privacy/'],
    ['a development call', '/dev', 'POST payments/:id/pay', 'POST', '/dev/payments/privacy/pay'],
  ] as const)('answers %s at the method and path of its key, its parameter as sent', async (_case, prefix, key, method, url) => {
    const service = await group(prefix, (route) => route.open(key, (request) => fail(404, `${request.params.id}不存在`)));
    const answer = await service.inject({ method, url });
    expect(answer.json()).toEqual({ code: 4004, msg: 'privacy不存在', data: null });
  });

  it('answers a signed-in call without a sign-in as signed out, before its handler runs', async () => {
    let ran = false;
    const service = await group('/api/app', (route) =>
      route.signedIn('GET jobs/', () => {
        ran = true;
        return [];
      }));
    expect((await service.inject({ method: 'GET', url: '/api/app/jobs/' })).statusCode).toBe(401);
    expect(ran).toBe(false);
  });

  it.each<[string, (route: Endpoints) => void, string]>([
    // @ts-expect-error: not a call of the map
    ['a call the map does not hold', (route) => route.signedIn('GET job/', () => REFUSED), 'GET job/ is not in the endpoint map'],
    ['an open call registered as signed-in', (route) => route.signedIn('POST phone_login/', () => REFUSED), 'POST phone_login/ is open in the endpoint map'],
    ['a signed-in call registered as open', (route) => route.open('GET jobs/', () => REFUSED), 'GET jobs/ is signed-in in the endpoint map'],
  ])('refuses to start with %s', async (_case, register, message) => {
    await expect(group('/api/app', register)).rejects.toThrow(message);
  });

  it('reads a body only by the members its endpoint declares, each by its kind', () => {
    const reader = readBody<JobCreateBody>({ title: '前端工程师', source: 5 });
    expect(reader.text('title', TEXT)).toBe('前端工程师');
    // @ts-expect-error: not a member of the body
    reader.text('titel', TEXT);
    // @ts-expect-error: a text member read as a number
    reader.int('title', { label: '岗位名称', min: 0, max: 1 });
    // A reader of a body with more members serves where one with fewer is asked for, not the other way round.
    const fewer: BodyReader<{ title: string }> = reader;
    expect(fewer).toBe(reader);
    // @ts-expect-error: a reader of fewer members cannot read the source
    const more: BodyReader<JobCreateBody> = readBody<{ title: string }>({});
    expect(more.failure).toBeNull();
    // Read anyway, the wrong kind is refused as it always was.
    expect(reader.failure).toMatchObject({ status: 400, msg: '岗位名称必须是整数' });
  });

  it('types each handler by its endpoint: the body it reads, the parameters of its path and its answer', async () => {
    const service = await group('/api/app', (route) => {
      route.signedIn('PATCH jobs/:id/', (request) => {
        const reader = bodyOf(request);
        reader.text('title', TEXT);
        // @ts-expect-error: the source is sent only when a job is created
        reader.text('source', TEXT);
        // @ts-expect-error: the path has no such parameter
        return fail(404, request.params.name);
      });
      route.signedIn('GET jobs/', () => []);
      // @ts-expect-error: the answer to a list's call is a list
      route.signedIn('GET notices/', () => ({ id: 1 }));
    });
    expect(['PATCH', 'GET'].map((method) => service.hasRoute({ method, url: method === 'GET' ? '/api/app/notices/' : '/api/app/jobs/:id/' }))).toEqual([true, true]);
  });
});
