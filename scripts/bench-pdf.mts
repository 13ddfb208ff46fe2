// Resume PDF reading in Chromium: pages per second for text extraction and for page images.
import { HARNESS_PATH } from '../testing/harness/location.ts';
import { makePdf, numberedPage } from '../testing/pdfFixture.ts';
import { openBenchBrowser } from './bench-browser.mts';

const PAGES = 30;

const pdf = await makePdf(Array.from({ length: PAGES }, (_, index) => numberedPage(index + 1)));
const bench = await openBenchBrowser();
const { address, browser } = bench;
try {
  const page = await browser.newPage();
  await page.goto(`${address.replace(/\/$/, '')}${HARNESS_PATH}`);
  await page.waitForFunction(() => typeof window.resumeFiles === 'object');
  const result = await page.evaluate((base64) => window.resumeFiles.bench(base64), pdf.toString('base64'));
  const perSecond = (pages: number, ms: number) => ((pages * 1000) / ms).toFixed(1);
  console.log(`PDF text extraction (${PAGES} pages, ${result.textChars} chars): ${result.textMs.toFixed(0)} ms, ${perSecond(PAGES, result.textMs)} pages/s`);
  console.log(`PDF page images (scale 1.45, JPEG 0.92, ${result.pages} pages): ${result.renderMs.toFixed(0)} ms, ${perSecond(result.pages, result.renderMs)} pages/s`);
} finally {
  await bench.close();
}
