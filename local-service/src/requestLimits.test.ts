import http from 'node:http';
import net from 'node:net';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { JSON_DEPTH_LIMIT, nestsDeeperThan } from '../../contract/jsonDepth.ts';
import { ARRIVAL_LIMITS } from './server.ts';
import { errorReply, startModelServer, type ModelServer } from '../../testing/modelServer.ts';
import { startService, type TestService } from '../../testing/service.ts';

/** JSON text of a value nested `depth` levels deep: objects, or arrays, around an innermost text. */
const nested = (depth: number, kind: 'object' | 'array' = 'object'): string =>
  kind === 'object' ? `${'{"a":'.repeat(depth - 1)}{"a":"x"}${'}'.repeat(depth - 1)}` : `${'['.repeat(depth)}"x"${']'.repeat(depth)}`;

describe('nesting of JSON text', () => {
  it.each([
    ['flat', '{"a":1}', 1],
    ['brackets inside texts do not count', '{"a":"[[[[{{{{"}', 1],
    ['an escaped quote does not end a text', '{"a":"\\"[[[["}', 1],
    ['an escaped backslash before the closing quote', '{"a":"\\\\","b":[[1]]}', 3],
    ['objects', nested(64), 64],
    ['arrays', nested(65, 'array'), 65],
  ])('%s', (_case, text, depth) => {
    expect(nestsDeeperThan(text, depth - 1)).toBe(true);
    expect(nestsDeeperThan(text, depth)).toBe(false);
  });

  it('reads a very deep text without recursion', () => {
    expect(nestsDeeperThan(nested(1_000_000, 'array'), JSON_DEPTH_LIMIT)).toBe(true);
  });
});

describe('deep JSON bodies over HTTP', () => {
  let service: TestService;
  let token: string;
  const TOO_DEEP = `请求数据的嵌套层级过多（最多 ${JSON_DEPTH_LIMIT} 层）`;

  beforeAll(async () => {
    service = await startService();
    token = await service.signIn('13300000001');
  });
  afterAll(() => service.close());

  const send = (method: string, route: string, json: string) => service.call(method, route, json, token);

  // Every route that takes objects or lists; the body itself is the outermost level.
  const routes: Array<[string, string, (inner: string) => string]> = [
    ['POST', 'resumes/create-online/', (inner) => `{"parsed_data":${inner}}`],
    ['POST', 'resumes/1/update-profile/', (inner) => `{"parsed_data":${inner}}`],
    ['POST', 'resumes/optimize-profile/', (inner) => `{"profile":{"sections":[{"content":"负责前端","title":${inner}}]}}`],
    ['POST', 'interviews/1/finish/', (inner) => `{"transcript":[${inner}]}`],
    ['POST', 'jobs/1/smart-answer/', (inner) => `{"question":"怎么准备","history":[${inner}]}`],
    ['POST', 'jobs/', (inner) => `{"title":"前端","jd_text":"负责前端开发","extra":${inner}}`],
    ['POST', 'update_wxuser_info/', (inner) => `{"nickname":${inner}}`],
  ];

  it.each(routes)('%s %s refuses a body nested 5,000 levels deep with a clear message', async (method, route, body) => {
    const answer = await send(method, route, body(nested(5000)));
    expect(answer).toMatchObject({ status: 400, msg: TOO_DEEP });
  });

  it.each([
    ['objects', nested(5000)],
    ['arrays', nested(1_000_000, 'array')],
  ])('reads a resume text of JSON %s nested deeper than a body may be as plain text', async (_case, text) => {
    const answer = await service.call('POST', 'resumes/analyze-text/', { text }, token);
    expect(answer).toMatchObject({ status: 200, msg: 'success' });
  });

  it('still takes a profile nested up to the limit, and answers the next request', async () => {
    // The body and parsed_data are two levels; the profile holds the rest.
    const created = await send('POST', 'resumes/create-online/', `{"parsed_data":{"name":"张三","more":${nested(JSON_DEPTH_LIMIT - 2)}}}`);
    expect(created.status).toBe(200);
    const deeper = await send('POST', 'resumes/create-online/', `{"parsed_data":{"name":"张三","more":${nested(JSON_DEPTH_LIMIT - 1)}}}`);
    expect(deeper).toMatchObject({ status: 400, msg: TOO_DEEP });
    expect((await service.call('GET', 'resumes/', undefined, token)).status).toBe(200);
  });
});

interface Arrived {
  /** What the service wrote back before it closed the connection. */
  text: string;
  /** Milliseconds from the last byte sent to the close. */
  afterMs: number;
}

/** Sends the bytes, then nothing more, and waits for the service to answer and close (or the deadline). */
function sendAndStall(base: string, bytes: string, deadlineMs: number): Promise<Arrived | 'still open'> {
  const { hostname, port } = new URL(base);
  return new Promise((resolve) => {
    const socket = net.connect(Number(port), hostname);
    let text = '';
    let sentAt = 0;
    const deadline = setTimeout(() => {
      socket.destroy();
      resolve('still open');
    }, deadlineMs);
    socket.on('data', (chunk) => (text += chunk.toString('utf8')));
    socket.on('error', () => undefined);
    socket.on('close', () => {
      clearTimeout(deadline);
      resolve({ text, afterMs: performance.now() - sentAt });
    });
    socket.on('connect', () => {
      socket.write(bytes);
      sentAt = performance.now();
    });
  });
}

describe('time limits on a request arriving', () => {
  const limits = { headersMs: 1000, requestMs: 2000, checkEveryMs: 200 };
  let service: TestService;
  let model: ModelServer;
  let token: string;

  beforeAll(async () => {
    model = await startModelServer();
    service = await startService({ ai: { baseURL: model.baseURL, apiKey: 'sk-test-limits', model: 'test-model', jsonMode: 'json_schema' } }, { arrival: limits });
    token = await service.signIn('13300000002');
  });
  afterAll(async () => {
    await service.close();
    await model.close();
  });

  it('are set on the service by default, longer than the page waits for any call', async () => {
    const standard = await startService();
    try {
      expect(standard.app.server.requestTimeout).toBe(ARRIVAL_LIMITS.requestMs);
      expect(standard.app.server.headersTimeout).toBe(ARRIVAL_LIMITS.headersMs);
      expect(ARRIVAL_LIMITS.requestMs).toBeGreaterThanOrEqual(150_000);
    } finally {
      await standard.close();
    }
  });

  it.each([
    ['half a body', (body: string) => `Content-Length: ${Buffer.byteLength(body)}\r\n\r\n${body.slice(0, body.length / 2)}`, limits.requestMs],
    ['headers that never end', () => 'Content-Length: 20\r\n', limits.headersMs],
  ])('a request that stops after %s is answered 408 and closed', async (_case, rest, limitMs) => {
    const body = JSON.stringify({ title: '前端工程师', jd_text: '负责前端开发，熟悉 React。' });
    const head = `POST /api/app/jobs/ HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\nAuthorization: JWT ${token}\r\n`;
    const arrived = await sendAndStall(service.base, head + rest(body), 8000);
    expect(arrived).not.toBe('still open');
    const { text, afterMs } = arrived as Arrived;
    expect(text).toMatch(/^HTTP\/1\.1 408/);
    expect(afterMs).toBeGreaterThanOrEqual(limitMs - 100);
    // The service goes on answering.
    expect((await service.call('GET', 'jobs/', undefined, token)).status).toBe(200);
  }, 15000);

  it('leave a kept-alive connection idle between requests alone', async () => {
    const agent = new http.Agent({ keepAlive: true, maxSockets: 1 });
    const get = () =>
      new Promise<{ status: number; port: number }>((resolve, reject) => {
        const request = http.get(`${service.base}/api/app/jobs/`, { agent, headers: { Authorization: `JWT ${token}` } }, (response) => {
          const port = response.socket.localPort ?? 0;
          response.resume();
          response.on('end', () => resolve({ status: response.statusCode ?? 0, port }));
        });
        request.on('error', reject);
      });
    try {
      const first = await get();
      await new Promise((resolve) => setTimeout(resolve, limits.requestMs + 2 * limits.checkEveryMs));
      const second = await get();
      expect([first.status, second.status]).toEqual([200, 200]);
      expect(first.port).toBeGreaterThan(0);
      expect(second.port).toBe(first.port);
    } finally {
      agent.destroy();
    }
  });

  it('do not count the handler’s own time: an AI call longer than the limit is answered', async () => {
    model.on('/chat/completions', async () => {
      await new Promise((resolve) => setTimeout(resolve, limits.requestMs + 1500));
      return errorReply(400, 'the model refuses');
    });
    const answer = await service.call('POST', 'jobs/recognize-jd/', { text: '前端工程师\n负责前端开发，熟悉 React。' }, token);
    expect(answer.status).not.toBe(408);
    expect(typeof answer.msg).toBe('string');
    expect(model.requestsTo('/chat/completions').length).toBeGreaterThan(0);
  }, 15000);
});
