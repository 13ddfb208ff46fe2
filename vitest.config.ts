import { configDefaults, defineConfig } from 'vitest/config';

// Service tests named *.db.test.ts reach the database: they run on SQLite and once more on PostgreSQL.
// Those named *.postgres.test.ts test the PostgreSQL deployment itself and run only there.

export default defineConfig({
  test: {
    projects: [
      {
        test: {
          name: 'interface',
          environment: 'jsdom',
          include: ['interface/**/*.test.{ts,tsx}'],
          setupFiles: ['interface/testing/setup.ts'],
        },
      },
      {
        test: {
          name: 'local-service',
          environment: 'node',
          include: ['local-service/**/*.test.ts'],
          exclude: [...configDefaults.exclude, '**/*.postgres.test.ts'],
          testTimeout: 20000,
          // Starting a service on a fresh PostgreSQL database can take longer than vitest's 10 s on a loaded machine.
          hookTimeout: 30000,
        },
      },
      {
        test: {
          name: 'lint',
          environment: 'node',
          include: ['eslint.config.test.ts'],
        },
      },
      {
        test: {
          name: 'local-service (postgres)',
          environment: 'node',
          include: ['{local-service,testing}/**/*.{db,postgres}.test.ts'],
          globalSetup: ['testing/postgresCluster.ts'],
          env: { QUREL_TEST_STORE: 'postgres' },
          testTimeout: 20000,
          // Starting a service on a fresh PostgreSQL database can take longer than vitest's 10 s on a loaded machine.
          hookTimeout: 30000,
        },
      },
    ],
  },
});
