// The memory baseline's page: the login window as the built interface draws it, frozen into static
// HTML with the same style sheet and logo and no script. Writes it beside a copy of interface/dist
// and prints the page's file address.
import { chromium } from '@playwright/test';
import { cpSync, mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { extname, join, normalize } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { CHROMIUM_ARGS, CHROMIUM_PATH } from '../testing/chromium.ts';

const dist = fileURLToPath(new URL('../interface/dist/', import.meta.url));
const TYPES: Record<string, string> = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.png': 'image/png', '.svg': 'image/svg+xml' };

const server = createServer((request, response) => {
  const path = normalize(decodeURIComponent(new URL(request.url ?? '/', 'http://localhost').pathname));
  const file = join(dist, path === '/' ? 'index.html' : path);
  try {
    if (!file.startsWith(dist)) throw new Error('outside');
    response.writeHead(200, { 'content-type': TYPES[extname(file)] ?? 'application/octet-stream' });
    response.end(readFileSync(file));
  } catch {
    response.writeHead(404).end();
  }
});
await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve));
const address = server.address();
const port = typeof address === 'object' && address ? address.port : 0;

const browser = await chromium.launch({ executablePath: CHROMIUM_PATH, args: CHROMIUM_ARGS });
try {
  const page = await browser.newPage({ viewport: { width: 1200, height: 760 }, locale: 'zh-CN' });
  await page.goto(`http://127.0.0.1:${port}/`);
  await page.locator('.login-card').waitFor();
  const html = await page.evaluate(() => {
    document.querySelectorAll('script, link[rel="modulepreload"]').forEach((element) => element.remove());
    // A file page has no origin to grant a cross-origin load; the style sheet would be refused.
    document.querySelectorAll('[crossorigin]').forEach((element) => element.removeAttribute('crossorigin'));
    // Root-relative addresses would leave the copied folder once the page is opened as a file.
    for (const attribute of ['href', 'src']) {
      document.querySelectorAll(`[${attribute}^="/"]`).forEach((element) => element.setAttribute(attribute, `.${element.getAttribute(attribute)}`));
    }
    return `<!doctype html>\n${document.documentElement.outerHTML}`;
  });
  const folder = mkdtempSync(join(tmpdir(), 'qurel-login-static-'));
  cpSync(dist, folder, { recursive: true });
  writeFileSync(join(folder, 'login.html'), html);
  console.log(pathToFileURL(join(folder, 'login.html')).href);
} finally {
  await browser.close();
  server.close();
}
