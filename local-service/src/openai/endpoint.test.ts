// An endpoint's error text is never passed on: it may repeat the key in any form. The page and the
// log get the service's own reason, an HTTP status and the host.
import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import type { ServiceLog } from '../log.ts';
import { startEndpointService, type EndpointService } from '../../../testing/endpointService.ts';
import { SAMPLE_JD, wav } from '../../../testing/fixtures.ts';
import { chatReply, type ModelServer, type Reply } from '../../../testing/modelServer.ts';
import type { TestService } from '../../../testing/service.ts';

const KEY = 'sk-Proj-7Hq2LmX9vB4nR8tW';
/** How endpoints repeat a key back: whole, shortened, lower-cased, in Base64, URL-encoded. */
const ECHOES = [KEY, `${KEY.slice(0, 7)}...${KEY.slice(-4)}`, KEY.toLowerCase(), Buffer.from(KEY).toString('base64'), encodeURIComponent(`Bearer ${KEY}`)];
const UPSTREAM_TEXT = `Incorrect API key provided: ${ECHOES.join(' / ')}`;

const bodies: Array<[string, (status: number) => Reply]> = [
  ['a JSON error', (status) => ({ status, json: { error: { message: UPSTREAM_TEXT, type: KEY.toLowerCase(), code: ECHOES[3] } } })],
  ['a plain-text error', (status) => ({ status, body: UPSTREAM_TEXT, contentType: 'text/plain' })],
];

describe('errors of the endpoints', () => {
  let started: EndpointService;
  let endpoint: ModelServer;
  let service: TestService;
  let host: string;
  const lines: string[] = [];
  const log: ServiceLog = { info: (message) => lines.push(message), error: (message, error) => lines.push(`${message} ${String(error ?? '')}`) };
  let token: string;

  beforeAll(async () => {
    started = await startEndpointService({ apiKey: KEY, mobile: '13600000301', log });
    ({ endpoint, service, token } = started);
    host = new URL(endpoint.baseURL).host;
  });
  afterAll(() => started?.close());
  beforeEach(() => {
    endpoint.reset();
    lines.length = 0;
  });

  interface Case {
    name: string;
    path: string;
    status: number;
    /** Sends the request; answers what the page got. */
    send: () => Promise<unknown>;
    /** The page's message, when the failure reaches the page. */
    msg?: (host: string) => string;
    logged: (host: string) => string;
  }

  const cases: Case[] = [
    {
      name: 'the model',
      path: '/chat/completions',
      status: 401,
      send: () => service.call('POST', 'jobs/recognize-jd/', { text: SAMPLE_JD }, token),
      msg: (at) => `AI 服务暂时不可用：${at} 返回 HTTP 401（身份验证失败，请检查 API 密钥）`,
      logged: (at) => `模型调用失败（recognized_jd）：${at} 返回 HTTP 401（身份验证失败，请检查 API 密钥）`,
    },
    {
      name: 'the recogniser',
      path: '/audio/transcriptions',
      status: 403,
      send: async () => service.call('POST', `interviews/${(await started.voiceInterview()).id}/transcribe/`, { audio_base64: wav().toString('base64') }, token),
      msg: (at) => `语音识别服务暂时不可用：${at} 返回 HTTP 403（没有访问权限）`,
      logged: (at) => `语音识别失败：${at} 返回 HTTP 403（没有访问权限）`,
    },
    {
      name: 'the voice',
      path: '/audio/speech',
      status: 400,
      send: async () => {
        const interview = await started.voiceInterview();
        endpoint.queue('/chat/completions', chatReply({ action: 'question', message: '请先做个自我介绍。' }));
        return service.call('POST', `interviews/${interview.id}/reply/`, { answer: '' }, token);
      },
      logged: (at) => `语音合成失败，改用 espeak-ng：${at} 返回 HTTP 400（请求被拒绝）`,
    },
  ];

  const table = cases.flatMap((item) => bodies.map(([body, reply]) => ({ ...item, body, reply })));

  it.each(table)('$name answering $body: our reason, no echo of the key', async ({ path, status, send, msg, logged, reply }) => {
    endpoint.on(path, () => reply(status));
    const answer = await send();
    if (msg) expect(answer).toMatchObject({ status: 502, msg: msg(host) });
    else expect(answer).toMatchObject({ status: 200 });
    expect(endpoint.requestsTo(path)).toHaveLength(1);
    expect(lines).toContain(`${logged(host)} `);
    const seen = `${JSON.stringify(answer)}\n${lines.join('\n')}`;
    for (const echo of [...ECHOES, 'Incorrect API key']) expect(seen).not.toContain(echo);
  });
});
