// The interface's sources served by Vite and opened in Chromium, for the benches that run in a page.
import { chromium, type Browser, type Page } from '@playwright/test';
import { createServer, type ViteDevServer } from 'vite';
import { CHROMIUM_ARGS, CHROMIUM_PATH } from '../testing/chromium.ts';

export interface BenchBrowser {
  address: string;
  browser: Browser;
  close(): Promise<void>;
}

export async function openBenchBrowser(): Promise<BenchBrowser> {
  const server: ViteDevServer = await createServer({
    configFile: new URL('../interface/vite.config.ts', import.meta.url).pathname,
    server: { port: 0, host: '127.0.0.1' },
    logLevel: 'error',
  });
  await server.listen();
  const browser = await chromium.launch({ executablePath: CHROMIUM_PATH, args: CHROMIUM_ARGS });
  return {
    address: server.resolvedUrls?.local[0] ?? '',
    browser,
    async close() {
      await browser.close();
      await server.close();
    },
  };
}

/** Runs `use` on a page of the interface in Chromium, and closes both afterwards. */
export async function withBenchPage<T>(use: (page: Page) => Promise<T>): Promise<T> {
  const bench = await openBenchBrowser();
  try {
    const page = await bench.browser.newPage();
    await page.goto(bench.address);
    return await use(page);
  } finally {
    await bench.close();
  }
}
