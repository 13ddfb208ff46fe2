import { createHmac } from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import cors from '@fastify/cors';
import multipart from '@fastify/multipart';
import fastifyStatic from '@fastify/static';
import Fastify, { type FastifyInstance } from 'fastify';
import { ruleBasedAi } from './ai/rules/index.ts';
import { modelAi } from './ai/model/index.ts';
import type { ServiceConfig } from './config.ts';
import type { ServiceContext } from './context.ts';
import { acceptOnlyKnownHosts } from './http/hosts.ts';
import { answerUnderPagePolicy } from './http/pagePolicy.ts';
import { meteredAi } from './http/metered.ts';
import { fail, isFailure, type Failure } from './http/result.ts';
import { JSON_DEPTH_LIMIT, nestsDeeperThan } from '../../contract/jsonDepth.ts';
import { TOO_DEEP } from './http/reader.ts';
import { checkTokensFirst, sendResult } from './http/routing.ts';
import { signingSecret, tokenIssuer } from './http/tokens.ts';
import { accountRoutes } from './routes/account.ts';
import { analysisRoutes } from './routes/analyses.ts';
import { authRoutes } from './routes/auth.ts';
import { devRoutes } from './routes/dev.ts';
import { fileRoutes } from './routes/files.ts';
import { interviewRoutes } from './routes/interviews.ts';
import { jobRoutes } from './routes/jobs.ts';
import { noticeRoutes } from './routes/notices.ts';
import { paymentRoutes } from './routes/payments.ts';
import { questionRoutes } from './routes/questions.ts';
import { reviewPlanRoutes } from './routes/reviewPlan.ts';
import { resumeRoutes } from './routes/resumes.ts';
import { endpointRecognizer } from './speech/recognize.ts';
import { endpointSynthesizer, espeakSynthesizer } from './speech/synthesize.ts';
import { openDatabase } from './store/database.ts';
import { createStores } from './store/index.ts';
import { silentLog, type ServiceLog } from './log.ts';

export const UPLOAD_LIMIT_BYTES = 20 * 1024 * 1024;
const JSON_LIMIT_BYTES = 2 * 1024 * 1024;
const DESKTOP_ORIGIN = 'qurel://localhost';
const API_PREFIX = '/api/app';

/**
 * How long a request may take to arrive: its headers, and the whole request with its body. The page gives
 * up on any call after 150 s, so no body it still waits for is cut; the handler's own time (an AI call,
 * a transcription) is not counted. A connection is checked against them every `checkEveryMs`.
 */
export interface ArrivalLimits {
  headersMs: number;
  requestMs: number;
  checkEveryMs: number;
}

export const ARRIVAL_LIMITS: ArrivalLimits = { headersMs: 20_000, requestMs: 150_000, checkEveryMs: 5_000 };

export interface BuildOptions {
  log?: ServiceLog;
  arrival?: ArrivalLimits;
}

const JSON_TOO_DEEP = 'QUREL_JSON_TOO_DEEP';

/** Maps Fastify's own request errors (parsing, limits) onto the envelope with our texts. */
function requestFailure(error: { statusCode?: number; code?: string }): Failure {
  switch (error.code) {
    case JSON_TOO_DEEP:
      return TOO_DEEP;
    case 'FST_ERR_CTP_INVALID_JSON_BODY':
    case 'FST_ERR_CTP_INVALID_CONTENT_LENGTH':
      return fail(400, '请求数据不是有效的 JSON');
    case 'FST_ERR_CTP_BODY_TOO_LARGE':
    case 'FST_REQ_FILE_TOO_LARGE':
      return fail(413, '请求数据过大');
    case 'FST_ERR_CTP_INVALID_MEDIA_TYPE':
      return fail(415, '不支持的请求数据格式');
    case 'FST_INVALID_MULTIPART_CONTENT_TYPE':
      return fail(400, '请以文件上传表单提交');
    default:
      break;
  }
  const status = error.statusCode ?? 500;
  if (status === 413) return fail(413, '请求数据过大');
  if (status >= 400 && status < 500) return fail(status, '请求数据格式不正确');
  return fail(500, '服务内部错误，请稍后再试');
}

const isApiPath = (url: string) => /^\/(api|dev|files)(\/|$|\?)/.test(url);

export async function buildApp(config: ServiceConfig, options: BuildOptions = {}): Promise<FastifyInstance> {
  fs.mkdirSync(config.dataDir, { recursive: true, mode: 0o700 });
  const { filesDir } = config;
  fs.mkdirSync(filesDir, { recursive: true, mode: 0o700 });
  const secret = signingSecret(config);
  const log = options.log ?? silentLog;
  const arrival = options.arrival ?? ARRIVAL_LIMITS;
  const db = await openDatabase(config, log);
  const stores = createStores(db);

  const app = Fastify({
    logger: false,
    bodyLimit: JSON_LIMIT_BYTES,
    requestTimeout: arrival.requestMs,
    http: { headersTimeout: arrival.headersMs, connectionsCheckingInterval: arrival.checkEveryMs },
    routerOptions: { ignoreTrailingSlash: true },
    // The service listens on loopback only, so remote users reach it through a proxy on this machine: the
    // client address that proxy adds is the one limits are counted by, not the proxy's own.
    trustProxy: 'loopback',
  });
  acceptOnlyKnownHosts(app, config.publicHosts);
  answerUnderPagePolicy(app);
  app.addHook('onClose', async () => db.close());
  // A stop waits for the requests under way; their connections must not stay open for the next request
  // after that, or the stop waits out the keep-alive time.
  let closing = false;
  app.addHook('preClose', async () => {
    closing = true;
    // A response still finishing as the stop begins leaves its connection idle only afterwards: close such
    // connections as they come to rest.
    const sweep = setInterval(() => app.server.closeIdleConnections(), 50);
    sweep.unref();
    app.server.once('close', () => clearInterval(sweep));
  });
  app.addHook('onSend', async (_request, reply) => {
    if (closing) reply.header('Connection', 'close');
  });

  const ai = config.ai ? modelAi(config.ai, log) : ruleBasedAi();
  const ctx: ServiceContext = {
    config,
    stores,
    tokens: tokenIssuer(secret, config.tokenLifetimeSeconds),
    log,
    ai,
    metered: meteredAi(ai, stores, config.ai !== null),
    speech: config.speech.voice ? endpointSynthesizer(config.speech.voice, espeakSynthesizer(), log) : espeakSynthesizer(),
    recognizer: config.speech.recognizer && endpointRecognizer(config.speech.recognizer, log),
    filesDir,
    hashSmsCode: (mobile, code) => createHmac('sha256', secret).update(`sms:${mobile}:${code}`).digest('hex'),
  };

  // The interface sends Content-Type application/json on every request, GET and DELETE included,
  // and the forced end of an interview posts an empty object: an empty body reads as {}.
  const parseJson = app.getDefaultJsonParser('error', 'remove');
  app.removeContentTypeParser('application/json');
  app.addContentTypeParser('application/json', { parseAs: 'string' }, (request, body, done) => {
    const text = typeof body === 'string' ? body : body.toString('utf8');
    if (text.trim() === '') return done(null, {});
    // Refused before parsing: parsing, checking and storing a deep body would each recurse over it.
    if (nestsDeeperThan(text, JSON_DEPTH_LIMIT)) {
      return done(Object.assign(new Error('JSON nested too deeply'), { code: JSON_TOO_DEEP, statusCode: 400 }), undefined);
    }
    parseJson(request, text, done);
  });

  await app.register(cors, {
    origin: (origin, callback) => callback(null, origin === DESKTOP_ORIGIN),
    methods: ['GET', 'POST', 'PUT', 'PATCH', 'DELETE', 'OPTIONS'],
    allowedHeaders: ['Authorization', 'Content-Type'],
    maxAge: 600,
  });
  await app.register(multipart, {
    limits: { fileSize: UPLOAD_LIMIT_BYTES, files: 1, fields: 10, fieldSize: 4096, parts: 12 },
  });

  app.setErrorHandler((error, request, reply) => {
    // An error that carries its own answer (a lost database connection) is sent as it is.
    const failure = isFailure(error) ? error : requestFailure(error as { statusCode?: number; code?: string });
    if (failure.status >= 500) ctx.log.error(`${request.method} ${request.url.split('?')[0]} failed`, error);
    return sendResult(reply, failure);
  });

  const indexFile = config.staticDir ? path.join(config.staticDir, 'index.html') : null;
  const hasInterface = indexFile !== null && fs.existsSync(indexFile);
  if (hasInterface) {
    await app.register(fastifyStatic, { root: config.staticDir!, wildcard: true, index: 'index.html' });
  }
  app.setNotFoundHandler((request, reply) => {
    if (hasInterface && request.method === 'GET' && !isApiPath(request.url)) {
      // Browser mode: unknown page paths fall back to the single page.
      return reply.type('text/html; charset=utf-8').sendFile('index.html');
    }
    return sendResult(reply, fail(404, isApiPath(request.url) ? '接口不存在' : '页面不存在'));
  });

  // Registered last, so every hook, parser and handler above applies to them.
  checkTokensFirst(app);
  for (const group of [authRoutes, jobRoutes, resumeRoutes, questionRoutes, analysisRoutes, interviewRoutes, reviewPlanRoutes, paymentRoutes, accountRoutes, noticeRoutes]) {
    await app.register(group, { prefix: API_PREFIX, ctx });
  }
  await app.register(fileRoutes, { prefix: '/files', ctx });
  if (config.dev) await app.register(devRoutes, { prefix: '/dev', ctx });
  return app;
}
