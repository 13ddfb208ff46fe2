import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { InterviewRecord, InterviewReply, JobRecord } from '../../../contract/records/index.ts';
import { readWav } from '../speech/wav.ts';
import { SAMPLE_JD, wav } from '../../../testing/fixtures.ts';
import { chatReply, startModelServer, transcriptionReply, type ModelServer, type Reply } from '../../../testing/modelServer.ts';
import { startService, type TestService } from '../../../testing/service.ts';

describe('mock interviews', () => {
  let recogniser: ModelServer;
  let service: TestService;
  let alice: string;
  let bob: string;
  let job: JobRecord;
  const start = async (token: string, type = 'text', jobId = job.id) =>
    (await service.call<InterviewRecord>('POST', 'interviews/', { job: jobId, interview_type: type }, token)).data;
  const reply = (id: unknown, answer: string, token = alice) =>
    service.call<InterviewReply>('POST', `interviews/${id}/reply/`, { answer, planned_minutes: 20, elapsed_seconds: 0, answer_detail: '标准' }, token);

  beforeAll(async () => {
    recogniser = await startModelServer();
    recogniser.on('/audio/transcriptions', () => transcriptionReply('我负责前端性能优化。'));
    service = await startService({ speech: { recognizer: { baseURL: recogniser.baseURL, apiKey: '', model: 'qurel-asr' }, voice: null } });
    alice = await service.signIn('13400000001');
    bob = await service.signIn('13400000002');
    job = (await service.call<JobRecord>('POST', 'jobs/', { title: '高级前端工程师', company: '星河科技', jd_text: SAMPLE_JD }, alice)).data;
  });
  afterAll(async () => {
    await service.close();
    await recogniser.close();
  });

  it('runs a scripted interview that follows the job and follows up on vague answers', async () => {
    const interview = await start(alice);
    expect(interview).toMatchObject({ job_title: '高级前端工程师', job_company: '星河科技', interview_type: 'text', status: 'in_progress' });
    const opening = await reply(interview.id, '');
    expect(opening.data.transcript).toEqual([{ role: 'assistant', content: expect.stringContaining('自我介绍') }]);
    expect(opening.data.audio_base64).toBe('');
    const again = await reply(interview.id, '');
    expect(again.data.transcript).toEqual(opening.data.transcript);

    const vague = await reply(interview.id, '我是前端。');
    expect(vague.data.transcript.at(-1)!.content).toContain('能再具体一点吗');
    const detailed = await reply(interview.id, '我在星河科技负责 React 组件库，主导了性能优化，首屏时间降低 40%，支持 20 个业务线。');
    const question = detailed.data.transcript.at(-1)!.content;
    expect(question).toContain('负责核心产品的前端架构设计与开发');
    expect(detailed.data.transcript.filter((message) => message.role === 'user')).toHaveLength(2);
    const stored = (await service.call<InterviewRecord>('GET', `interviews/${interview.id}/`, undefined, alice)).data;
    expect(stored.transcript).toEqual(detailed.data.transcript);
  });

  it('speaks the replies of voice interviews as WAV with exact chunk sizes', async () => {
    const interview = await start(alice, 'voice');
    const opening = await reply(interview.id, '');
    expect(opening.data.audio_mime).toBe('audio/wav');
    const audio = Buffer.from(opening.data.audio_base64!, 'base64');
    expect(audio.readUInt32LE(4)).toBe(audio.length - 8);
    const info = readWav(audio);
    expect(info).toMatchObject({ format: 1, channels: 1, bitsPerSample: 16, dataBytes: audio.length - 44 });
  });

  it('reviews on finish the conversation it stored, never a sent one, and a second finish changes nothing', async () => {
    const interview = await start(alice);
    await reply(interview.id, '');
    await reply(interview.id, '首先，我有 5 年前端经验，主导 React 和 TypeScript 项目；其次，我优化性能，首屏提升 40%；最后，我带领 3 人小组。');
    const transcript = (await service.call<InterviewRecord>('GET', `interviews/${interview.id}/`, undefined, alice)).data.transcript!;
    const forged = [{ role: 'assistant', content: '请做自我介绍' }, { role: 'user', content: '我是业内最好的工程师。' }];
    const finished = await service.call<InterviewRecord>('POST', `interviews/${interview.id}/finish/`, { transcript: forged, duration_seconds: 605 }, alice);
    expect(finished.data).toMatchObject({ status: 'completed', duration_seconds: 605, transcript });
    expect(finished.data.score).toBeGreaterThan(0);
    expect(finished.data.review!.dimensions).toHaveLength(5);
    expect(finished.data.review!.summary).toContain('综合评分');
    expect(finished.data.review!.highlights!.length).toBeGreaterThan(0);
    expect(finished.data.review!.improvements!.length).toBeGreaterThan(0);
    const twice = await service.call<InterviewRecord>('POST', `interviews/${interview.id}/finish/`, {}, alice);
    expect(twice.data).toEqual(finished.data);
    expect(await reply(interview.id, '还能回答吗')).toMatchObject({ status: 409, msg: '面试已结束，无法继续作答' });

    const forced = await start(alice);
    await reply(forced.id, '');
    const response = await fetch(`${service.base}/api/app/interviews/${forced.id}/finish/`, {
      method: 'POST',
      headers: { Authorization: `JWT ${alice}`, 'Content-Type': 'application/json' },
    });
    const ended = ((await response.json()) as { data: InterviewRecord }).data;
    expect(ended).toMatchObject({ status: 'completed', score: 0 });
    expect(ended.transcript).toHaveLength(1);
    expect(ended.review!.summary).toContain('没有收到有效回答');
  });

  it("answers another user's interview as not found and deletes one's own", async () => {
    const interview = await start(alice);
    for (const [method, route, body] of [
      ['GET', `interviews/${interview.id}/`, undefined],
      ['POST', `interviews/${interview.id}/reply/`, { answer: '' }],
      ['POST', `interviews/${interview.id}/finish/`, {}],
      ['POST', `interviews/${interview.id}/transcribe/`, { audio_base64: wav().toString('base64') }],
      ['DELETE', `interviews/${interview.id}/`, undefined],
    ] as const) {
      expect(await service.call(method, route, body, bob)).toMatchObject({ status: 404, msg: '面试记录不存在' });
    }
    expect((await service.call('DELETE', `interviews/${interview.id}/`, undefined, alice)).code).toBe(2000);
    expect((await service.call('GET', `interviews/${interview.id}/`, undefined, alice)).status).toBe(404);
  });

  it.each([
    ['8 kHz audio', wav({ sampleRate: 8000 }), '录音格式不正确：需要 16 kHz 采样率，收到的是 8000 Hz'],
    ['44.1 kHz audio', wav({ sampleRate: 44100 }), '录音格式不正确：需要 16 kHz 采样率，收到的是 44100 Hz'],
    ['stereo audio', wav({ channels: 2 }), '录音格式不正确：需要单声道音频，收到的是 2 声道'],
    ['8-bit audio', wav({ bits: 8 }), '录音格式不正确：需要 16 位 PCM 编码的 WAV 音频'],
    ['float samples', wav({ format: 3 }), '录音格式不正确：需要 16 位 PCM 编码的 WAV 音频'],
    ['not a WAV', Buffer.from('ID3 this is an mp3'), '录音不是有效的 WAV 文件'],
    ['a header without data', wav().subarray(0, 36), '录音文件没有音频数据'],
  ])('refuses %s for transcription', async (_case, bytes, msg) => {
    const interview = await start(alice, 'voice');
    expect(await service.call('POST', `interviews/${interview.id}/transcribe/`, { audio_base64: bytes.toString('base64') }, alice))
      .toMatchObject({ status: 400, msg });
  });

  it("transcribes a 16 kHz mono 16-bit WAV into the recogniser's text", async () => {
    const interview = await start(alice, 'voice');
    const answer = await service.call<{ text: string }>('POST', `interviews/${interview.id}/transcribe/`, { audio_base64: wav({ seconds: 2.5 }).toString('base64') }, alice);
    expect(answer.data.text).toBe('我负责前端性能优化。');
    expect((await service.call('POST', `interviews/${interview.id}/transcribe/`, { audio_base64: '' }, alice)).msg).toBe('没有收到录音数据');
    expect((await service.call('POST', `interviews/${interview.id}/transcribe/`, { audio_base64: '***' }, alice)).msg).toBe('录音数据不是有效的 Base64 文本');
  });

  it('pauses on used-up minutes with a message containing 已用完 until minutes are bought', async () => {
    const own = (await service.call<JobRecord>('POST', 'jobs/', { title: '产品经理', jd_text: '负责产品规划' }, bob)).data;
    const interview = await start(bob, 'voice', own.id);
    expect(interview.status).toBe('in_progress');
    await service.call('POST', '/dev/quota', { mobile: '13400000002', interview_minutes_remaining: 0 });
    const creation = await service.call('POST', 'interviews/', { job: own.id, interview_type: 'text' }, bob);
    expect(creation).toMatchObject({ status: 402, msg: expect.stringContaining('已用完') });
    expect((await service.call<InterviewRecord[]>('GET', 'interviews/', undefined, bob)).data.map((item) => item.id)).toEqual([interview.id]);
    const refused = await reply(interview.id, '', bob);
    expect(refused.status).toBe(402);
    expect(refused.msg).toContain('已用完');
    const transcribe = await service.call('POST', `interviews/${interview.id}/transcribe/`, { audio_base64: wav().toString('base64') }, bob);
    expect(transcribe.msg).toContain('已用完');
    const order = (await service.call<{ id: number }>('POST', 'payments/create/', { product_id: 'minutes_50' }, bob)).data;
    await service.call('POST', `/dev/payments/${order.id}/pay`);
    expect((await reply(interview.id, '', bob)).code).toBe(2000);
    expect((await service.call('POST', 'interviews/', { job: own.id, interview_type: 'text' }, bob)).code).toBe(2000);
  });

  it('finishes an interview whose minutes ran out, so a paused interview can always be ended', async () => {
    const carol = await service.signIn('13400000003');
    const own = (await service.call<JobRecord>('POST', 'jobs/', { title: '测试工程师', jd_text: '负责自动化测试' }, carol)).data;
    const interview = await start(carol, 'text', own.id);
    await service.call('POST', '/dev/quota', { mobile: '13400000003', interview_minutes_remaining: 0 });
    expect((await reply(interview.id, '', carol)).msg).toContain('已用完');
    const ended = await service.call<InterviewRecord>('POST', `interviews/${interview.id}/finish/`, {}, carol);
    expect(ended.data.status).toBe('completed');
  });

  it('keeps a completed interview as it was: a late reply or recording is refused', async () => {
    const interview = await start(alice);
    await reply(interview.id, '');
    await reply(interview.id, '我负责前端工程化。');
    const completed = (await service.call<InterviewRecord>('POST', `interviews/${interview.id}/finish/`, {}, alice)).data;
    for (const [route, body] of [
      ['reply/', { answer: '再补充一点', planned_minutes: 20, elapsed_seconds: 30, answer_detail: '标准' }],
      ['reply/', { answer: '' }],
      ['transcribe/', { audio_base64: wav().toString('base64') }],
    ] as const) {
      expect(await service.call('POST', `interviews/${interview.id}/${route}`, body, alice)).toMatchObject({ status: 409, msg: '面试已结束，无法继续作答' });
    }
    expect((await service.call<InterviewRecord>('GET', `interviews/${interview.id}/`, undefined, alice)).data).toEqual(completed);
  });
});

describe('mock interviews with a model that takes its time', () => {
  let model: ModelServer;
  let service: TestService;
  let token: string;
  let job: JobRecord;

  beforeAll(async () => {
    model = await startModelServer();
    // The job is recorded offline; the interview then runs with the model.
    const offline = await startService();
    token = await offline.signIn('13400000011');
    job = (await offline.call<JobRecord>('POST', 'jobs/', { title: '前端工程师', jd_text: SAMPLE_JD }, token)).data;
    await offline.app.close();
    service = await startService({ dataDir: offline.dataDir, ai: { baseURL: model.baseURL, apiKey: 'sk-test-interviews', model: 'qurel-test-model', jsonMode: 'json_schema' } });
  });
  afterAll(async () => {
    await service.close();
    await model.close();
  });

  it('a reply whose interviewer answers after the interview was finished changes nothing', async () => {
    const interview = (await service.call<InterviewRecord>('POST', 'interviews/', { job: job.id, interview_type: 'text' }, token)).data;
    const reply = (answer: string) => service.call<InterviewReply>('POST', `interviews/${interview.id}/reply/`, { answer }, token);
    model.queue('/chat/completions', chatReply({ action: 'question', message: '请先做个自我介绍。' }));
    await reply('');

    let answerTurn: (reply: Reply) => void = () => undefined;
    model.on('/chat/completions', () => new Promise<Reply>((resolve) => (answerTurn = resolve)));
    const late = reply('我负责组件库。');
    await expect.poll(() => model.requestsTo('/chat/completions').length).toBe(2);

    const dimension = { score: 70, analysis: '回答简短。' };
    model.queue('/chat/completions', chatReply({
      answer_reviews: [{ answer: 1, score: 70, reason: '“我负责组件库。”过于简短' }],
      summary: '表现一般。',
      dimensions: { professional: dimension, communication: dimension, logic: dimension, job_fit: dimension, adaptability: dimension },
      highlights: ['准时'],
      improvements: ['多举例'],
    }));
    const finished = (await service.call<InterviewRecord>('POST', `interviews/${interview.id}/finish/`, {}, token)).data;
    expect(finished.status).toBe('completed');

    answerTurn(chatReply({ action: 'question', message: '组件库怎么做版本管理？' }));
    expect(await late).toMatchObject({ status: 409, msg: '面试已结束，无法继续作答' });
    expect((await service.call<InterviewRecord>('GET', `interviews/${interview.id}/`, undefined, token)).data).toEqual(finished);
  });

  it('of two replies at once, saves and charges the first and refuses the second, whose answer would be lost', async () => {
    const interview = (await service.call<InterviewRecord>('POST', 'interviews/', { job: job.id, interview_type: 'text' }, token)).data;
    const reply = (answer: string) => service.call<InterviewReply>('POST', `interviews/${interview.id}/reply/`, { answer }, token);
    const tokensUsed = async () => (await service.call<{ token_used: number }>('GET', 'quota/', undefined, token)).data.token_used;
    model.queue('/chat/completions', chatReply({ action: 'question', message: '请先做个自我介绍。' }));
    const opening = (await reply('')).data.transcript;
    const before = await tokensUsed();
    const asked = model.requestsTo('/chat/completions').length;

    // Both interviewer turns wait until both replies have read the same transcript.
    const turns = new Map<string, (reply: Reply) => void>();
    model.on('/chat/completions', (request) =>
      new Promise<Reply>((resolve) => turns.set(JSON.stringify(request.json).includes('我负责组件库') ? 'first' : 'second', resolve)));
    const first = reply('我负责组件库。');
    const second = reply('我负责性能优化。');
    await expect.poll(() => turns.size).toBe(2);
    expect(model.requestsTo('/chat/completions')).toHaveLength(asked + 2);
    const usage = { prompt_tokens: 300, completion_tokens: 30 };
    turns.get('first')!(chatReply({ action: 'question', message: '组件库怎么做版本管理？' }, usage));
    const saved = await first;
    turns.get('second')!(chatReply({ action: 'question', message: '性能优化用了哪些指标？' }, usage));
    const refused = await second;

    const expected = [...opening, { role: 'user', content: '我负责组件库。' }, { role: 'assistant', content: '组件库怎么做版本管理？' }];
    expect(saved).toMatchObject({ code: 2000, data: { transcript: expected } });
    expect(refused).toMatchObject({ status: 409, msg: '面试对话已更新，请刷新后重试' });
    expect((await service.call<InterviewRecord>('GET', `interviews/${interview.id}/`, undefined, token)).data.transcript).toEqual(expected);
    expect((await tokensUsed()) - before).toBe(330);
  });

  it('of two finishes at once, keeps and charges the first review only', async () => {
    const interview = (await service.call<InterviewRecord>('POST', 'interviews/', { job: job.id, interview_type: 'text' }, token)).data;
    const tokensUsed = async () => (await service.call<{ token_used: number }>('GET', 'quota/', undefined, token)).data.token_used;
    const reply = (answer: string) => service.call<InterviewReply>('POST', `interviews/${interview.id}/reply/`, { answer }, token);
    model.queue('/chat/completions', chatReply({ action: 'question', message: '请做自我介绍。' }), chatReply({ action: 'question', message: '组件库怎么做版本管理？' }));
    await reply('');
    await reply('我负责组件库。');
    const before = await tokensUsed();
    const reviews: ((reply: Reply) => void)[] = [];
    model.on('/chat/completions', () => new Promise<Reply>((resolve) => reviews.push(resolve)));
    const finish = () => service.call<InterviewRecord>('POST', `interviews/${interview.id}/finish/`, {}, token);
    const first = finish();
    const second = finish();
    await expect.poll(() => reviews.length).toBe(2);
    const review = (summary: string, score: number) => {
      const dimension = { score, analysis: '回答简短。' };
      const dimensions = { professional: dimension, communication: dimension, logic: dimension, job_fit: dimension, adaptability: dimension };
      const answerReviews = [{ answer: 1, score, reason: '“我负责组件库。”过于简短' }];
      return chatReply({ answer_reviews: answerReviews, summary, dimensions, highlights: ['准时'], improvements: ['多举例'] }, { prompt_tokens: 400, completion_tokens: 40 });
    };
    // Whichever finish asked first is answered first.
    reviews[0]!(review('第一份复盘。', 80));
    const kept = (await Promise.race([first, second])).data;
    reviews[1]!(review('第二份复盘。', 40));
    expect((await Promise.all([first, second])).map((answer) => answer.data)).toEqual([kept, kept]);
    expect(kept.review!.summary).toContain('第一份复盘。');
    expect((await tokensUsed()) - before).toBe(440);
  });
});
