import { defineConfig } from 'vitest/config';

export default defineConfig({
  test: {
    projects: [
      {
        test: {
          name: 'interface',
          environment: 'jsdom',
          include: ['interface/**/*.test.{ts,tsx}'],
          exclude: ['interface/e2e/**', 'node_modules/**'],
          setupFiles: ['interface/test-setup.ts'],
        },
      },
      {
        test: {
          name: 'local-service',
          environment: 'node',
          include: ['local-service/**/*.test.ts'],
          testTimeout: 20000,
        },
      },
    ],
  },
});
