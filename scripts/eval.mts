// Runs the graded evaluation set through the service's real routes and prints, per engine, how far the
// scores follow the grades: the built-in engine always, and the configured model when one is set (the
// same LOCAL_SERVICE_AI_* settings and local-service/.env file the service reads).
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { modelSettingsFromEnv } from '../local-service/src/ai/model/settings.ts';
import { reportLines } from '../testing/eval/report.ts';
import { runEvaluation } from '../testing/eval/runner.ts';
import { startService } from '../testing/service.ts';

const repoRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');

try {
  process.loadEnvFile(path.join(repoRoot, 'local-service/.env'));
} catch (error) {
  if ((error as NodeJS.ErrnoException).code !== 'ENOENT') throw error;
}

const runs = Number(process.env.EVAL_RUNS ?? 2);
if (!Number.isInteger(runs) || runs < 1) throw new Error(`EVAL_RUNS must be a whole number of at least 1, got "${process.env.EVAL_RUNS}"`);

const model = modelSettingsFromEnv(process.env);
const engines = [
  { engine: '内置规则引擎', ai: null },
  ...(model ? [{ engine: `模型 ${model.model}（${new URL(model.baseURL).host}）`, ai: model }] : []),
];

for (const { engine, ai } of engines) {
  const service = await startService({ ai });
  try {
    const results = await runEvaluation(service, {
      engine,
      runs,
      progress: ai ? (text) => process.stderr.write(`\r\x1b[K评估中：${text}`) : undefined,
    });
    if (ai) process.stderr.write('\r\x1b[K');
    console.log(reportLines(results).join('\n'));
    console.log('');
  } finally {
    await service.close();
  }
}
if (!model) console.log('未配置模型（LOCAL_SERVICE_AI_BASE_URL / LOCAL_SERVICE_AI_MODEL），只评估了内置规则引擎。');
