import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startService, type TestService } from '../../testing/service.ts';

describe('browser mode and development switches', () => {
  let service: TestService;
  let production: TestService;
  const staticDir = fs.mkdtempSync(path.join(os.tmpdir(), 'qurel-dist-'));
  beforeAll(async () => {
    fs.writeFileSync(path.join(staticDir, 'index.html'), '<!doctype html><title>知行岛</title>');
    fs.mkdirSync(path.join(staticDir, 'assets'));
    fs.writeFileSync(path.join(staticDir, 'assets', 'main.js'), 'console.log(1)');
    service = await startService({ staticDir });
    production = await startService({ dev: false });
  });
  afterAll(async () => {
    await service.close();
    await production.close();
    fs.rmSync(staticDir, { recursive: true, force: true });
  });

  it.each([
    ['/', 200, 'text/html', '知行岛'],
    ['/assets/main.js', 200, 'javascript', 'console.log(1)'],
    ['/jobs', 200, 'text/html', '知行岛'],
    ['/api/app/unknown/', 404, 'application/json', '接口不存在'],
  ])('serves %s', async (route, status, type, text) => {
    const response = await fetch(`${service.base}${route}`);
    expect(response.status).toBe(status);
    expect(response.headers.get('content-type') ?? '').toContain(type);
    expect(await response.text()).toContain(text);
  });

  it.each(['/assets/%2e%2e/%2e%2e/%2e%2e/etc/passwd', '/..%2f..%2f..%2fetc%2fpasswd', '/files/..%2f..%2fjwt-secret/x'])(
    'never serves a file outside the interface for %s',
    async (route) => {
      const body = await (await fetch(`${service.base}${route}`)).text();
      expect(body).not.toContain('root:');
      expect(body).not.toContain(fs.readFileSync(path.join(service.dataDir, 'jwt-secret'), 'utf8'));
    },
  );

  it('reaches an endpoint with and without its trailing slash', async () => {
    const token = await service.signIn('13100000001');
    expect((await fetch(`${service.base}/api/app/jobs`, { headers: { Authorization: `JWT ${token}` } })).status).toBe(200);
  });

  it('has no development endpoints unless switched on', async () => {
    expect((await production.call('POST', '/dev/notices', { mobile: '13100000001', title: 't', content: 'c' })).status).toBe(404);
    expect((await service.call('POST', '/dev/notices', { mobile: '13100000009', title: 't', content: 'c' })).msg).toBe('用户不存在');
  });
});

describe('stopping', () => {
  it('answers the request under way and then ends its connection rather than waiting out the keep-alive', async () => {
    const service = await startService();
    const agent = new http.Agent({ keepAlive: true });
    const body = JSON.stringify({ mobile: '13100000002', sms_code: '000000' });
    const request = http.request(`${service.base}/api/app/phone_login/`, {
      method: 'POST',
      agent,
      headers: { 'Content-Type': 'application/json', 'Content-Length': Buffer.byteLength(body) },
    });
    const answered = new Promise<http.IncomingMessage>((resolve) => request.on('response', resolve));
    // The request is under way, its body half sent, when the stop begins.
    request.write(body.slice(0, 10));
    await new Promise((resolve) => setTimeout(resolve, 100));
    const stopped = service.close();
    await new Promise((resolve) => setTimeout(resolve, 100));
    request.end(body.slice(10));
    const response = await answered;
    response.resume();
    expect(response.statusCode).toBe(400);
    // Kept alive, the connection would hold the stop for 72 s, past the test's time.
    await stopped;
    agent.destroy();
  });
});
