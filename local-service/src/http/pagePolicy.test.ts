import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startService, type TestService } from '../../../testing/service.ts';
import { PAGE_POLICY } from './pagePolicy.ts';

describe('the headers the page is served with', () => {
  let service: TestService;
  let staticDir: string;

  beforeAll(async () => {
    staticDir = fs.mkdtempSync(path.join(os.tmpdir(), 'qurel-page-'));
    fs.mkdirSync(path.join(staticDir, 'assets'));
    fs.writeFileSync(path.join(staticDir, 'index.html'), '<!doctype html><title>知行岛</title>');
    fs.writeFileSync(path.join(staticDir, 'assets', 'main.js'), 'export {};');
    service = await startService({ staticDir });
  });
  afterAll(async () => {
    await service.close();
    fs.rmSync(staticDir, { recursive: true, force: true });
  });

  it.each([
    ['the page', '/'],
    ['a page path the single page answers', '/jobs'],
    ['a script', '/assets/main.js'],
    ['an API answer', '/api/app/jobs/'],
    ['an unknown API path', '/api/app/nothing/'],
  ])('%s: under the page policy, never sniffed, never framed', async (_case, route) => {
    const answer = await fetch(`${service.base}${route}`);
    expect({
      policy: answer.headers.get('content-security-policy'),
      sniffing: answer.headers.get('x-content-type-options'),
      framing: answer.headers.get('x-frame-options'),
    }).toEqual({ policy: PAGE_POLICY, sniffing: 'nosniff', framing: 'DENY' });
  });

  it('runs scripts of its own origin only and refuses every frame around it', () => {
    const directives = new Map(PAGE_POLICY.split('; ').map((part) => [part.split(' ')[0], part.split(' ').slice(1).join(' ')]));
    expect(directives.get('script-src')).toBe("'self'");
    expect(directives.get('frame-ancestors')).toBe("'none'");
    expect(PAGE_POLICY).not.toContain('unsafe');
  });
});
