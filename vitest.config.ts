import { configDefaults, defineConfig } from 'vitest/config';

// Tests of the PostgreSQL deployment itself; the rest of the service's tests run on SQLite, and those
// that reach the service over HTTP run once more on PostgreSQL.
const POSTGRES_ONLY = [
  'testing/postgres.test.ts',
  'local-service/src/instances.test.ts',
  'local-service/src/connectionLoss.test.ts',
];

export default defineConfig({
  test: {
    projects: [
      {
        test: {
          name: 'interface',
          environment: 'jsdom',
          include: ['interface/**/*.test.{ts,tsx}'],
          exclude: ['interface/e2e/**', 'node_modules/**'],
          setupFiles: ['interface/testing/setup.ts'],
        },
      },
      {
        test: {
          name: 'local-service',
          environment: 'node',
          include: ['local-service/**/*.test.ts'],
          exclude: [...configDefaults.exclude, ...POSTGRES_ONLY],
          testTimeout: 20000,
          // Starting a service on a fresh PostgreSQL database can take longer than vitest's 10 s on a loaded machine.
          hookTimeout: 30000,
        },
      },
      {
        test: {
          name: 'local-service (postgres)',
          environment: 'node',
          include: [
            'local-service/src/routes/*.test.ts',
            'local-service/src/store/*.test.ts',
            'local-service/src/server.test.ts',
            'local-service/src/writes-together.test.ts',
            'local-service/src/ai/model/provider.test.ts',
            'local-service/src/ai/resume-pdf.test.ts',
            ...POSTGRES_ONLY,
          ],
          globalSetup: ['testing/postgres.ts'],
          env: { QUREL_TEST_STORE: 'postgres' },
          testTimeout: 20000,
          // Starting a service on a fresh PostgreSQL database can take longer than vitest's 10 s on a loaded machine.
          hookTimeout: 30000,
        },
      },
    ],
  },
});
