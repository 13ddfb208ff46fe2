import { request } from 'node:http';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startService, type TestService } from '../../../testing/service.ts';
import { hostName } from './hosts.ts';

/** A request with exactly that Host header (none when undefined); answers the status and the envelope's text. */
function ask(base: string, method: string, route: string, host: string | undefined): Promise<{ status: number; msg: string }> {
  const url = new URL(route, base);
  return new Promise((resolve, reject) => {
    const outgoing = request(
      { host: url.hostname, port: url.port, path: url.pathname, method, setHost: false, headers: host === undefined ? {} : { Host: host } },
      (response) => {
        let body = '';
        response.on('data', (chunk: Buffer) => (body += chunk.toString('utf8')));
        response.on('end', () => resolve({ status: response.statusCode ?? 0, msg: body && (JSON.parse(body) as { msg: string }).msg }));
      },
    );
    outgoing.on('error', reject);
    outgoing.end();
  });
}

describe('the Host a request is addressed to', () => {
  let service: TestService;
  let port: string;

  beforeAll(async () => {
    service = await startService({ publicHosts: ['interview.example.com', 'Review.Example.com:8443'] });
    port = new URL(service.base).port;
  });
  afterAll(() => service.close());

  it.each([
    ['127.0.0.1 with the port', () => `127.0.0.1:${port}`],
    ['localhost with the port', () => `localhost:${port}`],
    ['localhost in capitals', () => `LOCALHOST:${port}`],
    ['[::1] with the port', () => `[::1]:${port}`],
    ['127.0.0.1 alone', () => '127.0.0.1'],
    ['a configured public name', () => 'interview.example.com'],
    ['a configured public name behind a proxy port', () => 'interview.example.com:443'],
    ['a public name configured with a port and capitals', () => 'review.example.com'],
  ])('%s reaches the routes', async (_case, host) => {
    expect(await ask(service.base, 'GET', '/api/app/jobs/', host())).toMatchObject({ status: 401 });
  });

  it.each([
    ['a rebound name', () => `attacker.example:${port}`],
    ['a name that starts like loopback', () => `localhost.attacker.example:${port}`],
    ['a name ending in a public one', () => 'evil-interview.example.com'],
    ['another loopback address', () => `127.0.0.2:${port}`],
    ['an empty Host', () => ''],
  ])('%s is refused before any route, the development ones included', async (_case, host) => {
    const refused = { status: 421, msg: '请求的主机名不在本服务的名称之内' };
    expect(await ask(service.base, 'GET', '/api/app/jobs/', host())).toEqual(refused);
    expect(await ask(service.base, 'POST', '/api/app/send_phone_sms_code/', host())).toEqual(refused);
    expect(await ask(service.base, 'POST', '/dev/quota', host())).toEqual(refused);
  });

  it('a request without a Host is refused', async () => {
    expect((await ask(service.base, 'POST', '/dev/quota', undefined)).status).toBe(400);
  });

  it.each([
    ['127.0.0.1:8780', '127.0.0.1'],
    ['[::1]:8780', '[::1]'],
    ['[::1]', '[::1]'],
    [' Example.COM ', 'example.com'],
    ['example.com:', 'example.com'],
  ])('reads the name of %j as %j', (header, name) => {
    expect(hostName(header)).toBe(name);
  });
});
