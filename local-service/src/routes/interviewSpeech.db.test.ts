import http from 'node:http';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { InterviewRecord, InterviewReply, JobRecord } from '../../../contract/records/index.ts';
import type { ServiceLog } from '../log.ts';
import { speechSettingsFromEnv } from '../speech/settings.ts';
import { SAMPLE_JD, wav } from '../../../testing/fixtures.ts';
import { errorReply, formOf, speechReply, startModelServer, transcriptionReply, type ModelServer } from '../../../testing/modelServer.ts';
import { startService, type TestService } from '../../../testing/service.ts';

const NO_RECOGNISER = '本地服务未配置语音识别服务，请改用对话面试';
const KEY = 'sk-speech-secret-4711';

/** A service log kept in memory, to show what the service writes. */
function memoryLog(): ServiceLog & { lines: string[] } {
  const lines: string[] = [];
  return { lines, info: (message) => lines.push(message), error: (message, error) => lines.push(`${message} ${String(error ?? '')}`) };
}

async function withJob(service: TestService, mobile: string): Promise<{ token: string; job: JobRecord }> {
  const token = await service.signIn(mobile);
  const job = (await service.call<JobRecord>('POST', 'jobs/', { title: '前端工程师', company: '星河科技', jd_text: SAMPLE_JD }, token)).data;
  return { token, job };
}

describe('spoken interviews without a recogniser', () => {
  let service: TestService;
  let token: string;
  let job: JobRecord;

  beforeAll(async () => {
    service = await startService();
    ({ token, job } = await withJob(service, '13400000101'));
  });
  afterAll(() => service.close());

  it.each(['voice', 'video', ''])('refuses to create an interview of form "%s" and stores none', async (type) => {
    expect(await service.call('POST', 'interviews/', { job: job.id, interview_type: type }, token)).toMatchObject({ status: 503, msg: NO_RECOGNISER });
    expect((await service.call<InterviewRecord[]>('GET', 'interviews/', undefined, token)).data).toEqual([]);
  });

  it('runs a text interview, and answers a recording with the same refusal instead of a made-up text', async () => {
    const interview = (await service.call<InterviewRecord>('POST', 'interviews/', { job: job.id, interview_type: 'text' }, token)).data;
    expect(interview.status).toBe('in_progress');
    const answer = await service.call('POST', `interviews/${interview.id}/transcribe/`, { audio_base64: wav().toString('base64') }, token);
    expect(answer).toMatchObject({ status: 503, msg: NO_RECOGNISER, data: null });
  });
});

describe('spoken interviews with a recogniser and a voice endpoint', () => {
  let endpoint: ModelServer;
  let service: TestService;
  const log = memoryLog();
  let token: string;
  let job: JobRecord;

  const speechOf = (baseURL: string) => ({
    recognizer: { baseURL, apiKey: KEY, model: 'qurel-asr' },
    voice: { baseURL, apiKey: KEY, model: 'qurel-tts', voice: 'alloy' },
  });
  const startVoice = async () => (await service.call<InterviewRecord>('POST', 'interviews/', { job: job.id, interview_type: 'voice' }, token)).data;
  const transcribe = (id: unknown, bytes: Buffer) =>
    service.call<{ text: string }>('POST', `interviews/${id}/transcribe/`, { audio_base64: bytes.toString('base64') }, token);

  beforeAll(async () => {
    endpoint = await startModelServer();
    service = await startService({ speech: speechOf(endpoint.baseURL) }, { log });
    ({ token, job } = await withJob(service, '13400000102'));
  });
  afterAll(async () => {
    await service.close();
    await endpoint.close();
  });

  it("sends the take to the recogniser and answers the recogniser's text", async () => {
    const interview = await startVoice();
    endpoint.queue('/audio/transcriptions', transcriptionReply('  我负责前端性能优化，首屏降到一点二秒。 '));
    const take = wav({ seconds: 1.5 });
    const answer = await transcribe(interview.id, take);
    expect(answer).toMatchObject({ status: 200, data: { text: '我负责前端性能优化，首屏降到一点二秒。' } });

    const [sent] = endpoint.requestsTo('/audio/transcriptions');
    expect(sent.method).toBe('POST');
    expect(sent.headers.authorization).toBe(`Bearer ${KEY}`);
    const form = await formOf(sent);
    expect([form.get('model'), form.get('language')]).toEqual(['qurel-asr', 'zh']);
    const file = form.get('file') as File;
    expect(Buffer.from(await file.arrayBuffer()).equals(take)).toBe(true);
  });

  it.each([
    ['a refusing endpoint', () => endpoint.queue('/audio/transcriptions', errorReply(401, `Incorrect API key provided: ${KEY}`)),
      () => `语音识别服务暂时不可用：${new URL(endpoint.baseURL).host} 返回 HTTP 401（身份验证失败，请检查 API 密钥）`],
    ['an endpoint that answers no text', () => endpoint.queue('/audio/transcriptions', { json: { error: 'nothing' } }), () => '语音识别服务暂时不可用：服务没有返回识别文字'],
  ])('answers %s as a failure without the key, and logs no key', async (_case, script, msg) => {
    const interview = await startVoice();
    script();
    const answer = await transcribe(interview.id, wav());
    expect(answer).toMatchObject({ status: 502, msg: msg() });
    expect(log.lines.join('\n')).not.toContain(KEY);
  });

  it('speaks the interviewer with the voice endpoint: what it was asked and the audio it answered', async () => {
    const interview = await startVoice();
    const audio = Buffer.from('ID3 fake mpeg frames');
    endpoint.queue('/audio/speech', speechReply(audio, 'audio/mpeg'));
    const opening = (await service.call<InterviewReply>('POST', `interviews/${interview.id}/reply/`, { answer: '' }, token)).data;
    expect(opening).toMatchObject({ audio_base64: audio.toString('base64'), audio_mime: 'audio/mpeg' });
    const [asked] = endpoint.requestsTo('/audio/speech');
    expect(asked.headers.authorization).toBe(`Bearer ${KEY}`);
    expect(asked.json).toMatchObject({ model: 'qurel-tts', voice: 'alloy', input: opening.transcript[0].content });
  });

  it('falls back to espeak-ng when the voice endpoint fails, so the question is still heard', async () => {
    const interview = await startVoice();
    endpoint.queue('/audio/speech', errorReply(400, 'voice not found'));
    const opening = (await service.call<InterviewReply>('POST', `interviews/${interview.id}/reply/`, { answer: '' }, token)).data;
    expect(opening.audio_mime).toBe('audio/wav');
    expect(Buffer.from(opening.audio_base64!, 'base64').toString('latin1', 0, 4)).toBe('RIFF');
    expect(log.lines.some((line) => line.includes('语音合成失败') && line.includes('返回 HTTP 400（请求被拒绝）'))).toBe(true);
    expect(log.lines.join('\n')).not.toContain('voice not found');
  });

  it('cancels the recognition when the client goes away', async () => {
    const interview = await startVoice();
    endpoint.queue('/audio/transcriptions', { hold: true });
    const before = endpoint.requestsTo('/audio/transcriptions').length;
    const body = JSON.stringify({ audio_base64: wav().toString('base64') });
    const client = http.request(`${service.base}/api/app/interviews/${interview.id}/transcribe/`, {
      method: 'POST',
      agent: false,
      headers: { Authorization: `JWT ${token}`, 'Content-Type': 'application/json', 'Content-Length': Buffer.byteLength(body) },
    });
    client.on('error', () => undefined);
    client.end(body);
    await expect.poll(() => endpoint.requestsTo('/audio/transcriptions').length).toBe(before + 1);
    client.destroy();
    await expect.poll(() => log.lines.some((line) => line.includes('语音识别失败：请求已取消'))).toBe(true);
  });

  it('answers an unreachable recogniser as a failure naming the host', async () => {
    const gone = await startModelServer();
    await gone.close();
    const offline = await startService({ speech: speechOf(gone.baseURL) });
    try {
      const own = await withJob(offline, '13400000103');
      const interview = (await offline.call<InterviewRecord>('POST', 'interviews/', { job: own.job.id, interview_type: 'video' }, own.token)).data;
      const answer = await offline.call('POST', `interviews/${interview.id}/transcribe/`, { audio_base64: wav().toString('base64') }, own.token);
      expect(answer).toMatchObject({ status: 502, msg: `语音识别服务暂时不可用：无法连接到 ${new URL(gone.baseURL).host}` });
    } finally {
      await offline.close();
    }
  });
});

describe('speech settings', () => {
  it.each([
    [{}, { recognizer: null, voice: null }],
    [{ LOCAL_SERVICE_ASR_BASE_URL: 'http://127.0.0.1:9000/v1', LOCAL_SERVICE_ASR_MODEL: 'whisper-1' },
      { recognizer: { baseURL: 'http://127.0.0.1:9000/v1', apiKey: '', model: 'whisper-1', deadlineMs: 120_000 }, voice: null }],
    [{ LOCAL_SERVICE_TTS_BASE_URL: 'https://api.example.com/v1', LOCAL_SERVICE_TTS_API_KEY: ' sk-1 ', LOCAL_SERVICE_TTS_MODEL: 'tts-1', LOCAL_SERVICE_TTS_VOICE: 'alloy' },
      { recognizer: null, voice: { baseURL: 'https://api.example.com/v1', apiKey: 'sk-1', model: 'tts-1', voice: 'alloy', deadlineMs: 120_000 } }],
    [{ LOCAL_SERVICE_ASR_BASE_URL: 'http://127.0.0.1:9000/v1', LOCAL_SERVICE_ASR_MODEL: 'whisper-1', LOCAL_SERVICE_AI_TIMEOUT_MS: '60000' },
      { recognizer: { baseURL: 'http://127.0.0.1:9000/v1', apiKey: '', model: 'whisper-1', deadlineMs: 60_000 }, voice: null }],
  ])('reads %j', (env, expected) => {
    expect(speechSettingsFromEnv(env)).toEqual(expected);
  });

  it.each([
    [{ LOCAL_SERVICE_ASR_BASE_URL: 'http://127.0.0.1:9000/v1' }, 'LOCAL_SERVICE_ASR_BASE_URL, LOCAL_SERVICE_ASR_MODEL must be set together'],
    [{ LOCAL_SERVICE_TTS_MODEL: 'tts-1', LOCAL_SERVICE_TTS_VOICE: 'alloy' }, 'must be set together'],
    [{ LOCAL_SERVICE_ASR_BASE_URL: 'ftp://host/v1', LOCAL_SERVICE_ASR_MODEL: 'm' }, 'LOCAL_SERVICE_ASR_BASE_URL must be an http(s) URL'],
    [{ LOCAL_SERVICE_ASR_BASE_URL: 'https://user:sk-2@host/v1', LOCAL_SERVICE_ASR_MODEL: 'm' }, 'must not hold credentials'],
  ])('refuses %j', (env, message) => {
    expect(() => speechSettingsFromEnv(env)).toThrow(message);
  });
});
