// Lint rules and the import boundaries of the tree. Each boundary zone names who may not import whom,
// with the reason shown when it is crossed.
import path from 'node:path';
import js from '@eslint/js';
import tseslint from 'typescript-eslint';
import reactHooks from 'eslint-plugin-react-hooks';
import { createNodeResolver, importX } from 'eslint-plugin-import-x';
import globals from 'globals';

const SCRIPT_EXTENSIONS = ['.ts', '.tsx', '.mts', '.js', '.mjs'];
const FEATURES = ['jobs', 'resumes', 'training', 'interview', 'account'];

const TEST_SUPPORT = ['testing/**', 'interface/testing/**', 'e2e/**', '**/*.test.ts', '**/*.test.tsx'];
const TEST_FILES = [...TEST_SUPPORT, 'vitest.config.ts', 'scripts/bench*.mts', 'scripts/eval.mts'];

// The shell composes the features: its page table loads their pages, its layout holds their parts of
// the frame (the notice centre), its dashboard shows their cards. The rest of the shell (widgets,
// login, page types) is shared by the features and imports none of them.
const featureZones = [
  ...FEATURES.map((feature) => ({
    target: `interface/${feature}`,
    from: FEATURES.filter((other) => other !== feature).map((other) => `interface/${other}`),
    message: 'Features do not import each other: what two share belongs in interface/shell/ or interface/service/.',
  })),
  {
    target: ['interface/shell/!(layout|dashboard)/**', 'interface/shell/!(pageTable).{ts,tsx}'],
    from: FEATURES.map((feature) => `interface/${feature}`),
    message: 'Only the page table, the layout and the dashboard compose features; the rest of the shell serves them.',
  },
];

const programZones = [
  { target: 'local-service', from: 'interface', message: 'The service never imports the page: both share only contract/.' },
  { target: 'interface', from: 'local-service', message: 'The page never imports the service: both share only contract/.' },
  {
    target: 'contract',
    from: ['interface', 'local-service', 'testing', 'e2e'],
    message: 'The contract is what both programs speak and depends on neither.',
  },
];

// The AI seam and its two engines: the rule engine stands on the seam alone, the seam on neither.
const aiZones = [
  {
    target: 'local-service/src/ai/rules',
    from: 'local-service/src',
    except: ['./ai/rules', './ai/provider.ts', './ai/call.ts'],
    message: 'The rule engine imports only the seam (ai/provider.ts, ai/call.ts) and the contract.',
  },
  {
    target: ['local-service/src/ai/provider.ts', 'local-service/src/ai/call.ts'],
    from: ['local-service/src/ai/rules', 'local-service/src/ai/model'],
    message: 'The seam imports neither engine.',
  },
];

const testSupportZone = {
  target: '.',
  from: TEST_SUPPORT,
  message: 'Product code never imports test support.',
};

// One naming rule for every script: modules camelCase, React component files PascalCase, commands in
// scripts/ kebab-case as shell commands are; further dotted parts name a kind (`jobs.db.test.ts`).
const NAME_PARTS = /^[a-z][a-z0-9]*$/;
const CAMEL = /^[a-z][a-zA-Z0-9]*$/;
const PASCAL = /^[A-Z][a-zA-Z0-9]*$/;
const KEBAB = /^[a-z0-9]+(-[a-z0-9]+)*$/;

const fileNames = {
  meta: { type: 'suggestion', schema: [], messages: { name: '{{why}}' } },
  create(context) {
    const relative = path.relative(context.cwd, context.physicalFilename).split(path.sep).join('/');
    const [stem, ...parts] = path.basename(relative).split('.');
    const extension = parts.pop();
    const command = relative.startsWith('scripts/');
    const test = parts.includes('test');
    let why = '';
    if (command && !KEBAB.test(stem)) why = 'Commands in scripts/ are named in kebab-case.';
    else if (!command && !CAMEL.test(stem) && !(PASCAL.test(stem) && (extension === 'tsx' || test)))
      why = 'Modules are named in camelCase, React component files (and their tests) in PascalCase.';
    else if (!parts.every((part) => NAME_PARTS.test(part))) why = 'Dotted parts of a name are lowercase words.';
    return {
      Program(node) {
        if (why) context.report({ node, messageId: 'name', data: { why } });
      },
    };
  },
};

export default tseslint.config(
  {
    // Built output, including the package trees debhelper stages under debian/ (copies of the app).
    ignores: [
      'build/**',
      'interface/dist/**',
      'node_modules/**',
      'test-results/**',
      'playwright-report/**',
      'debian/qurel-*/**',
      'debian/.debhelper/**',
    ],
  },
  js.configs.recommended,
  tseslint.configs.recommended,
  {
    plugins: { 'import-x': importX, local: { rules: { 'file-names': fileNames } } },
    settings: {
      'import-x/extensions': SCRIPT_EXTENSIONS,
      'import-x/parsers': { '@typescript-eslint/parser': ['.ts', '.tsx', '.mts'] },
      'import-x/resolver-next': [createNodeResolver({ extensions: [...SCRIPT_EXTENSIONS, '.json'] })],
    },
    languageOptions: { globals: { ...globals.node } },
    rules: {
      'import-x/no-cycle': 'error',
      'import-x/no-restricted-paths': ['error', { zones: programZones }],
      '@typescript-eslint/no-unused-vars': ['error', { argsIgnorePattern: '^_', varsIgnorePattern: '^_' }],
    },
  },
  {
    // Product code: besides the program boundaries, the features', the AI engines' and no test support.
    // Tests may reach across features and engines to check how they work together.
    ignores: TEST_FILES,
    rules: {
      'import-x/no-restricted-paths': ['error', { zones: [...programZones, ...featureZones, ...aiZones, testSupportZone] }],
    },
  },
  {
    files: ['**/*.{ts,tsx,mts,js,mjs}'],
    ignores: ['host/**'],
    rules: { 'local/file-names': 'error' },
  },
  {
    files: ['interface/**/*.{ts,tsx}', 'testing/harness/**'],
    languageOptions: { globals: { ...globals.browser } },
    plugins: { 'react-hooks': reactHooks },
    rules: { 'react-hooks/rules-of-hooks': 'error', 'react-hooks/exhaustive-deps': 'error' },
  },
  {
    // Playwright reads a fixture's needs from its first parameter's pattern, empty when it needs none.
    files: ['e2e/browser/**'],
    rules: { 'no-empty-pattern': 'off' },
  },
  {
    // Scripts the host injects into its web view: each evaluates to the function the host then calls.
    files: ['host/src/shell/scripts/*.js'],
    languageOptions: { sourceType: 'script', globals: { ...globals.browser } },
    rules: { '@typescript-eslint/no-unused-expressions': 'off' },
  },
);
