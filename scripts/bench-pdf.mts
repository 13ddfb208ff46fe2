// Resume PDF reading in Chromium: pages per second for text extraction and for page images.
import { chromium } from '@playwright/test';
import { createServer } from 'vite';
import { makePdf, numberedPage } from '../interface/e2e/browser/pdfFixture.ts';

const PAGES = 30;

const pdf = await makePdf(Array.from({ length: PAGES }, (_, index) => numberedPage(index + 1)));
const server = await createServer({
  configFile: new URL('../interface/vite.config.ts', import.meta.url).pathname,
  server: { port: 0, host: '127.0.0.1' },
  logLevel: 'error',
});
await server.listen();
const address = server.resolvedUrls?.local[0] ?? '';
const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update', '--no-first-run', '--disable-sync', '--disable-quic'],
});
try {
  const page = await browser.newPage();
  await page.goto(`${address}resumes/files/harness/index.html`);
  await page.waitForFunction(() => typeof window.resumeFiles === 'object');
  const result = await page.evaluate((base64) => window.resumeFiles.bench(base64), pdf.toString('base64'));
  const perSecond = (pages: number, ms: number) => ((pages * 1000) / ms).toFixed(1);
  console.log(`PDF text extraction (${PAGES} pages, ${result.textChars} chars): ${result.textMs.toFixed(0)} ms, ${perSecond(PAGES, result.textMs)} pages/s`);
  console.log(`PDF page images (scale 1.45, JPEG 0.92, ${result.pages} pages): ${result.renderMs.toFixed(0)} ms, ${perSecond(result.pages, result.renderMs)} pages/s`);
} finally {
  await browser.close();
  await server.close();
}
