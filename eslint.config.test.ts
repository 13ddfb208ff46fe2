import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { ESLint } from 'eslint';
import { describe, expect, it } from 'vitest';

const root = path.dirname(fileURLToPath(import.meta.url));
const eslint = new ESLint({ cwd: root });

const ZONE = 'import-x/no-restricted-paths';
const NAME = 'local/file-names';

/** The rules a file of that name breaks when it holds that text. */
async function broken(file: string, text: string): Promise<string[]> {
  const [result] = await eslint.lintText(text, { filePath: path.join(root, file) });
  return result.messages.map((message) => message.ruleId ?? message.message);
}

// Each import names a module that exists, so a zone that resolves nothing would show here as a pass.
describe('import boundaries', () => {
  it.each([
    ['interface/jobs/probe.ts', '../training/jobSelection', [ZONE]],
    ['interface/jobs/probe.test.ts', '../training/jobSelection', []],
    ['interface/shell/layout/probe.ts', '../../account/notices/NoticeCentre', []],
    ['interface/shell/pageTable.tsx', '../training/match/MatchPage', []],
    ['interface/shell/widgets/probe.ts', '../../account/notices/NoticeCentre', [ZONE]],
    ['interface/shell/probe.ts', '../jobs/JobCard', [ZONE]],
    ['interface/service/probe.ts', '../../contract/options.ts', []],
    ['interface/service/probe.ts', '../../local-service/src/config.ts', [ZONE]],
    ['local-service/src/probe.ts', '../../interface/service/config.ts', [ZONE]],
    ['contract/probe.ts', '../interface/service/config.ts', [ZONE]],
    ['local-service/src/ai/rules/probe.ts', '../provider.ts', []],
    ['local-service/src/ai/rules/probe.ts', '../../http/reader.ts', [ZONE]],
    ['local-service/src/ai/provider.ts', './rules/jobs.ts', [ZONE]],
    ['local-service/src/ai/model/probe.ts', '../rules/jobs.ts', []],
    ['interface/shell/probe.ts', '../testing/tokens', [ZONE]],
    ['local-service/src/probe.ts', '../../testing/modelServer.ts', [ZONE]],
    ['interface/shell/probe.test.ts', '../testing/tokens', []],
  ])('%s importing %s breaks %j', async (file, target, rules) => {
    expect(await broken(file, `import '${target}';\n`)).toEqual(rules);
  }, 30_000);
});

describe('file names', () => {
  it.each([
    ['interface/jobs/jobCard.ts', []],
    ['interface/jobs/JobCard.tsx', []],
    ['interface/jobs/JobCard.test.ts', []],
    ['local-service/src/jobs.db.test.ts', []],
    ['scripts/bench-pdf.mts', []],
    ['interface/jobs/job-card.ts', [NAME]],
    ['interface/jobs/JobCard.ts', [NAME]],
    ['interface/jobs/job_card.tsx', [NAME]],
    ['local-service/src/jobs.DB.test.ts', [NAME]],
    ['scripts/benchPdf.mts', [NAME]],
  ])('%s breaks %j', async (file, rules) => {
    expect(await broken(file, 'export const value = 1;\n')).toEqual(rules);
  }, 30_000);
});
