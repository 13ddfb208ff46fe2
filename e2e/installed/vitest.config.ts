import { defineConfig } from 'vitest/config';

// The installed desktop app inside a clean Debian system, which scripts/package-system-test.sh makes
// and runs this in.
export default defineConfig({
  test: {
    name: 'installed',
    environment: 'node',
    include: ['e2e/installed/**/*.test.ts'],
    fileParallelism: false,
    testTimeout: 120_000,
    hookTimeout: 60_000,
  },
});
