import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { configFromEnv, maskedDatabaseUrl } from './config.ts';
import { consoleLog } from './log.ts';
import { buildApp } from './server.ts';

const repoRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');

/** Settings from `local-service/.env` when it exists; the environment wins over the file. */
function loadEnvFile(): void {
  try {
    process.loadEnvFile(path.join(repoRoot, 'local-service/.env'));
  } catch (error) {
    if ((error as NodeJS.ErrnoException).code !== 'ENOENT') throw error;
  }
}

async function main(): Promise<void> {
  loadEnvFile();
  const config = configFromEnv(process.env, repoRoot);
  const app = await buildApp(config, { log: consoleLog });
  const stop = () => {
    app.close().then(() => process.exit(0), () => process.exit(1));
  };
  process.on('SIGINT', stop);
  process.on('SIGTERM', stop);
  const address = await app.listen({ port: config.port, host: config.host });
  const storage = config.databaseUrl ? `数据库 ${maskedDatabaseUrl(config.databaseUrl)}，文件目录 ${config.filesDir}` : `数据目录 ${config.dataDir}`;
  consoleLog.info(`知行岛本地服务已启动：${address}/  (API ${address}/api/app/，${storage}${config.dev ? '，开发接口已开启' : ''})`);
  const { recognizer, voice } = config.speech;
  consoleLog.info(recognizer ? `语音识别：${recognizer.model}（${new URL(recognizer.baseURL).host}）` : '语音识别：未配置（语音和视频面试不可用）');
  consoleLog.info(voice ? `面试官语音：${voice.model} / ${voice.voice}（${new URL(voice.baseURL).host}）` : '面试官语音：espeak-ng');
  consoleLog.info(config.ai ? `AI：模型 ${config.ai.model}（${new URL(config.ai.baseURL).host}）` : 'AI：内置规则引擎（未配置模型）');
}

main().catch((error: unknown) => {
  process.stderr.write(`本地服务启动失败：${error instanceof Error ? error.message : String(error)}\n`);
  process.exit(1);
});
