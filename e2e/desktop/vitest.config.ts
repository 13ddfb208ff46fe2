import { defineConfig } from 'vitest/config';

// Desktop end-to-end: the real host under Xvfb, driven through WebKitWebDriver (scripts/desktop-e2e.sh).
export default defineConfig({
  test: {
    name: 'desktop',
    environment: 'node',
    include: ['e2e/desktop/**/*.test.ts'],
    fileParallelism: false,
    testTimeout: 60_000,
    hookTimeout: 60_000,
  },
});
