import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { INTERVIEW_ACTIVE, INTERVIEW_ENDING, INTERVIEW_FORCE_ENDED, QUOTA_UPDATED, SessionStore, emitAppEvent } from '../service';
import { TOKEN_KEY, USER_KEY } from '../service/session';
import type { TranscriptMessage } from '../../contract/records/interviews';
import { FULLSCREEN_MARKER, InterviewController, PURCHASE_RESUMED_TEXT, type InterviewDeps } from './controller';
import type { ScreenOps } from './screen';
import { answerKey } from './delivery/measure';
import { readTakes, storeTake } from './delivery/store';

// The remote service is outside this machine: each path answers from a queue, in its envelope.
type Reply = { data?: unknown; code?: number; msg?: string; held?: Promise<void> };
let queues: Record<string, Reply[]>;
let sent: Array<{ method: string; path: string; body: unknown; authorization?: string | null }>;
let log: string[];

function serve(path: string, ...replies: Reply[]) {
  (queues[path] ??= []).push(...replies);
}

/** Queues a reply that the service sends only when the returned function is called. */
function serveLater(path: string, reply: Reply): () => void {
  let release = () => undefined as void;
  serve(path, { ...reply, held: new Promise<void>((resolve) => (release = resolve)) });
  return () => release();
}

const opening: TranscriptMessage[] = [{ role: 'assistant', content: '请先做一个自我介绍' }];

beforeEach(() => {
  const encode = (value: object) => btoa(JSON.stringify(value)).replace(/=+$/, '');
  localStorage.setItem(TOKEN_KEY, `${encode({ alg: 'HS256' })}.${encode({ exp: Math.floor(Date.now() / 1000) + 3600 })}.sig`);
  queues = {};
  sent = [];
  log = [];
  vi.stubGlobal(
    'fetch',
    vi.fn(async (url: string, init?: RequestInit) => {
      const path = new URL(url).pathname.replace('/api/app/', '');
      sent.push({ method: init?.method ?? 'GET', path, body: init?.body ? JSON.parse(String(init.body)) : undefined, authorization: new Headers(init?.headers).get('Authorization') });
      const reply = queues[path]?.shift() ?? { code: 5000, msg: '未准备的请求' };
      await reply.held;
      return new Response(JSON.stringify({ code: reply.code ?? 2000, msg: reply.msg ?? 'ok', data: reply.data }), { status: 200 });
    }),
  );
  window.addEventListener(INTERVIEW_ACTIVE, recordActive);
});

afterEach(() => {
  window.removeEventListener(INTERVIEW_ACTIVE, recordActive);
  vi.unstubAllGlobals();
  vi.useRealTimers();
  localStorage.clear();
  document.documentElement.classList.remove(FULLSCREEN_MARKER);
});

function recordActive(event: Event) {
  log.push(`active:${(event as CustomEvent<{ id: string }>).detail.id}`);
}

function makeController(overrides: Partial<InterviewDeps> = {}) {
  const screenOps: ScreenOps = {
    set: vi.fn(async (on: boolean) => {
      log.push(`screen:${on}`);
    }),
    onBrowserExit: () => () => undefined,
  };
  const deps: InterviewDeps = {
    fail: vi.fn((text: string) => log.push(`banner:${text}`)),
    reload: vi.fn(async () => {
      log.push('reload');
    }),
    go: vi.fn(async (page) => {
      log.push(`go:${page}`);
      return true;
    }),
    confirm: vi.fn(async () => true),
    screen: screenOps,
    ...overrides,
  };
  const controller = new InterviewController(deps, '7');
  controller.attach();
  controller.chooseMode('text');
  return { controller, deps };
}

async function startText(controller: InterviewController) {
  serve('interviews/', { data: { id: 31, job_title: '前端工程师' } });
  await controller.start();
}

describe('InterviewController', () => {
  it('starts a text interview: creates it, announces it and shows the opening question', async () => {
    const { controller, deps } = makeController();
    serve('interviews/31/reply/', { data: { transcript: opening, audio_base64: 'UklGRg==' } });
    await startText(controller);
    expect(deps.confirm).toHaveBeenCalledWith('对话面试已准备好，确定正式开始吗？');
    expect(sent.map((call) => [call.method, call.path, call.body])).toEqual([
      ['POST', 'interviews/', { job: '7', interview_type: 'text' }],
      ['POST', 'interviews/31/reply/', { answer: '', planned_minutes: 20, elapsed_seconds: 0, answer_detail: '标准' }],
    ]);
    expect(log).toEqual(['active:31']);
    expect(controller.snapshot()).toMatchObject({ conversation: opening, busy: false, quotaPaused: false });
    controller.leave();
  });

  it('asks nothing and sends nothing without a job or without the device check', async () => {
    const { controller, deps } = makeController();
    const jobs = [{ id: 7, title: '前端工程师', jd_text: '' }];
    controller.chooseJob('', []);
    await controller.start();
    controller.chooseJob('7', jobs);
    controller.chooseMode('voice');
    await controller.start();
    expect(log).toEqual(['banner:请先创建并选择目标岗位', 'banner:请先完成麦克风与扬声器检测']);
    expect(deps.confirm).not.toHaveBeenCalled();
    expect(sent).toEqual([]);
  });

  it('a stored choice of a deleted job counts as none until the user picks a job again', async () => {
    const { controller } = makeController();
    const jobs = [{ id: 8, title: '产品经理', jd_text: '' }];
    controller.syncJobs(jobs);
    expect(controller.snapshot().selectedJob).toBe('');
    await controller.start();
    expect(log).toEqual(['banner:请先创建并选择目标岗位']);
    controller.chooseJob('8', jobs);
    expect(controller.snapshot().selectedJob).toBe('8');
  });

  it('a refused start question changes nothing', async () => {
    const { controller } = makeController({ confirm: vi.fn(async () => false) });
    await controller.start();
    expect(sent).toEqual([]);
    expect(controller.snapshot().active).toBeNull();
  });

  it.each([
    ['a used-up quota at the opening question pauses and opens the quota dialog', '模拟面试时长已用完，请购买权益后继续', true],
    ['another failure only shows its message', '服务暂时不可用', false],
  ])('%s', async (_, message, paused) => {
    const { controller } = makeController();
    serve('interviews/31/reply/', { code: 4020, msg: message });
    await startText(controller);
    expect(controller.snapshot()).toMatchObject({ quotaPaused: paused, quotaDialogOpen: paused, busy: false, conversation: [] });
    expect(controller.snapshot().active).not.toBeNull();
    expect(log).toEqual(['active:31', `banner:${message}`]);
    controller.leave();
  });

  it('a used-up quota at creation stays in the setup view without a pause', async () => {
    const { controller } = makeController();
    serve('interviews/', { code: 4020, msg: '额度已用完' });
    await controller.start();
    expect(controller.snapshot()).toMatchObject({ active: null, quotaPaused: false, quotaDialogOpen: false, busy: false });
    expect(log).toEqual(['banner:额度已用完']);
  });

  it('bought quota lifts the pause, closes the dialog, says so and asks again for the missing opening question', async () => {
    const { controller } = makeController();
    serve('interviews/31/reply/', { code: 4020, msg: '已用完' });
    await startText(controller);
    controller.closeQuotaDialog();
    expect(controller.snapshot().quotaPaused).toBe(true);
    controller.openQuotaDialog();
    const release = serveLater('interviews/31/reply/', { data: { transcript: opening } });
    emitAppEvent(QUOTA_UPDATED);
    expect(controller.snapshot()).toMatchObject({ quotaPaused: false, quotaDialogOpen: false, busy: true });
    expect(log.at(-1)).toBe(`banner:${PURCHASE_RESUMED_TEXT}`);
    release();
    await vi.waitFor(() => expect(controller.snapshot()).toMatchObject({ conversation: opening, busy: false }));
    expect(sent.filter((call) => call.path === 'interviews/31/reply/').map((call) => (call.body as { answer: string }).answer)).toEqual(['', '']);
    controller.leave();
  });

  it('bought quota with the opening question already there sends nothing again', async () => {
    const { controller } = makeController();
    serve('interviews/31/reply/', { data: { transcript: opening } }, { code: 4020, msg: '已用完' });
    await startText(controller);
    await controller.answer('我的回答', { trim: true });
    const before = sent.length;
    emitAppEvent(QUOTA_UPDATED);
    expect(controller.snapshot()).toMatchObject({ quotaPaused: false, busy: false });
    expect(log.at(-1)).toBe(`banner:${PURCHASE_RESUMED_TEXT}`);
    expect(sent).toHaveLength(before);
    controller.leave();
  });

  it('answers append at once, the service transcript replaces them, and a failed answer stays for the finish', async () => {
    vi.useFakeTimers();
    const { controller, deps } = makeController();
    serve('interviews/31/reply/', { data: { transcript: opening } });
    await startText(controller);
    await vi.advanceTimersByTimeAsync(5000);

    const replaced = [...opening, { role: 'user', content: '服务端记录的回答' }, { role: 'assistant', content: '追问' }];
    serve('interviews/31/reply/', { data: { transcript: replaced } });
    const pending = controller.answer('  我的回答  ', { trim: true });
    expect(controller.snapshot().conversation.at(-1)).toEqual({ role: 'user', content: '我的回答' });
    expect(controller.snapshot().busy).toBe(true);
    await pending;
    expect(sent.at(-1)?.body).toEqual({ answer: '我的回答', planned_minutes: 20, elapsed_seconds: 5, answer_detail: '标准' });
    expect(controller.snapshot().conversation).toEqual(replaced);

    await controller.answer('   ', { trim: true });
    expect(sent).toHaveLength(3);

    serve('interviews/31/reply/', { code: 5000, msg: '网络错误' });
    await controller.answer('没有送达的回答', { trim: true });
    const held = controller.snapshot().conversation;
    expect(held.at(-1)).toEqual({ role: 'user', content: '没有送达的回答' });

    await vi.advanceTimersByTimeAsync(2000);
    serve('interviews/31/finish/', { data: {} });
    await controller.finish();
    expect(sent.at(-1)).toMatchObject({ method: 'POST', path: 'interviews/31/finish/', body: { transcript: held, duration_seconds: 7 } });
    expect(deps.go).toHaveBeenCalledWith('records');
  });

  it('resets in order: full screen left, camera stopped, empty id announced, then reload and records page', async () => {
    const { controller } = makeController();
    serve('interviews/31/reply/', { data: { transcript: opening } });
    await startText(controller);
    await controller.toggleFullScreen();
    expect(document.documentElement.classList.contains(FULLSCREEN_MARKER)).toBe(true);
    const track = { stop: vi.fn(() => log.push('camera:stopped')) };
    controller.devicesPassed({ getTracks: () => [track] } as unknown as MediaStream);
    controller.chooseMode('text');
    controller.devicesPassed({ getTracks: () => [track] } as unknown as MediaStream);
    log.length = 0;

    serve('interviews/31/finish/', { data: {} });
    await controller.finish();
    expect(log).toEqual(['screen:false', 'camera:stopped', 'active:', 'reload', 'go:records']);
    expect(document.documentElement.classList.contains(FULLSCREEN_MARKER)).toBe(false);
    expect(controller.snapshot()).toMatchObject({ active: null, conversation: [], elapsed: 0, fullScreen: false, mode: 'text', devicesReady: true, busy: false });
  });

  it('a failed finish keeps the interview and its end dialog', async () => {
    const { controller } = makeController();
    serve('interviews/31/reply/', { data: { transcript: opening } });
    await startText(controller);
    controller.openEndDialog();
    serve('interviews/31/finish/', { code: 5000, msg: '生成复盘失败' });
    await controller.finish();
    expect(controller.snapshot()).toMatchObject({ endDialogOpen: true, busy: false });
    expect(controller.snapshot().active).not.toBeNull();
    expect(log.at(-1)).toBe('banner:生成复盘失败');
    controller.leave();
  });

  it('deleting from the room needs no question and stays on the setup view', async () => {
    const { controller, deps } = makeController();
    serve('interviews/31/reply/', { data: { transcript: opening } });
    await startText(controller);
    vi.mocked(deps.confirm).mockClear();
    localStorage.setItem(USER_KEY, JSON.stringify({ id: 7 }));
    storeTake(31, { key: answerKey('回答'), speakingMs: 1000, pausesMs: [], units: 2, fillers: 0, fillerWords: {}, quiet: false });
    serve('interviews/31/', { data: null });
    await controller.remove();
    expect(sent.at(-1)).toMatchObject({ method: 'DELETE', path: 'interviews/31/' });
    expect(readTakes(31)).toEqual([]);
    expect(deps.confirm).not.toHaveBeenCalled();
    expect(deps.go).not.toHaveBeenCalled();
    expect(log.slice(-2)).toEqual(['active:', 'reload']);
    expect(controller.snapshot().active).toBeNull();
  });

  it('a failed full-screen switch reports and changes nothing', async () => {
    const { controller } = makeController({
      screen: { set: async () => Promise.reject(new Error('不支持')), onBrowserExit: () => () => undefined },
    });
    await controller.toggleFullScreen();
    expect(log).toEqual(['banner:全屏切换失败：不支持']);
    expect(controller.snapshot().fullScreen).toBe(false);
    expect(document.documentElement.classList.contains(FULLSCREEN_MARKER)).toBe(false);
  });

  it('leaving the view in full screen leaves it and removes the marker', async () => {
    const { controller } = makeController();
    await controller.toggleFullScreen();
    log.length = 0;
    controller.leave();
    expect(log).toEqual(['screen:false']);
    expect(document.documentElement.classList.contains(FULLSCREEN_MARKER)).toBe(false);
  });

  it('the clock ticks every second while an interview runs, also while paused', async () => {
    vi.useFakeTimers();
    const { controller } = makeController();
    serve('interviews/31/reply/', { code: 4020, msg: '已用完' });
    await startText(controller);
    await vi.advanceTimersByTimeAsync(3000);
    expect(controller.snapshot()).toMatchObject({ elapsed: 3, quotaPaused: true });
    controller.leave();
    await vi.advanceTimersByTimeAsync(3000);
    expect(controller.snapshot().elapsed).toBe(3);
  });
});

describe('InterviewController after its view is gone', () => {
  const spoken = { transcript: [...opening, { role: 'user', content: '回答' }, { role: 'assistant', content: '追问' }], audio_base64: 'UklGRg==' };

  function spokenController() {
    const playSpeech = vi.fn(async () => undefined);
    const stopSpeech = vi.fn();
    const made = makeController({ playSpeech, stopSpeech });
    made.controller.chooseMode('voice');
    made.controller.devicesPassed(null);
    return { ...made, playSpeech, stopSpeech };
  }

  it.each([
    ['still signed in', () => undefined, 'JWT'],
    ['signed out meanwhile', () => SessionStore.clear(), 'JWT'],
    ['another user signed in meanwhile', () => localStorage.setItem(TOKEN_KEY, 'another.user.token'), null],
  ])('an interview created after the view was left is deleted quietly (%s)', async (_case, meanwhile, scheme) => {
    vi.useFakeTimers();
    const token = localStorage.getItem(TOKEN_KEY);
    const { controller } = makeController();
    const release = serveLater('interviews/', { data: { id: 31, job_title: '前端工程师' } });
    serve('interviews/31/', { data: null });
    const starting = controller.start();
    await vi.waitFor(() => expect(sent).toHaveLength(1));
    controller.leave();
    meanwhile();
    release();
    await starting;
    await vi.advanceTimersByTimeAsync(3000);
    expect(log).toEqual([]);
    expect(controller.snapshot()).toMatchObject({ active: null, elapsed: 0 });
    const deletions = sent.filter((call) => call.method === 'DELETE');
    expect(deletions.map((call) => call.authorization)).toEqual(scheme ? [`JWT ${token}`] : []);
    expect(sent.some((call) => call.path.endsWith('/reply/'))).toBe(false);
  });

  it.each([
    ['the view is left', (controller: InterviewController) => controller.leave()],
    ['the layout ends the interview by force', () => emitAppEvent(INTERVIEW_FORCE_ENDED, { id: '31' })],
  ])('once %s, a reply on its way is neither shown, spoken nor reported', async (_case, away) => {
    vi.useFakeTimers();
    const { controller, playSpeech, stopSpeech } = spokenController();
    serve('interviews/31/reply/', { data: { transcript: opening } });
    await startText(controller);
    playSpeech.mockClear();
    const answered = serveLater('interviews/31/reply/', { data: spoken });
    const failed = serveLater('interviews/31/reply/', { code: 4009, msg: '面试已结束，无法继续作答' });
    const first = controller.answer('回答', { trim: true });
    const second = controller.answer('第二个回答', { trim: true });
    const elapsed = controller.snapshot().elapsed;
    const conversation = controller.snapshot().conversation;
    away(controller);
    expect(stopSpeech).toHaveBeenCalled();
    answered();
    failed();
    await Promise.all([first, second]);
    await vi.advanceTimersByTimeAsync(3000);
    expect(playSpeech).not.toHaveBeenCalled();
    expect(log.filter((entry) => entry.startsWith('banner:'))).toEqual([]);
    expect(controller.snapshot()).toMatchObject({ conversation, elapsed });
  });

  it('a forced end of another interview changes nothing', async () => {
    const { controller, stopSpeech } = spokenController();
    serve('interviews/31/reply/', { data: { transcript: opening } });
    await startText(controller);
    emitAppEvent(INTERVIEW_FORCE_ENDED, { id: '99' });
    expect(stopSpeech).not.toHaveBeenCalled();
    serve('interviews/31/reply/', { code: 5000, msg: '网络错误' });
    await controller.answer('回答', { trim: true });
    expect(log.at(-1)).toBe('banner:网络错误');
    controller.leave();
  });
});

describe('a reply still awaited', () => {
  /** A running text interview whose answer was sent and whose reply has not come; answers the release. */
  async function awaitingReply(overrides: Partial<InterviewDeps> = {}) {
    const made = makeController(overrides);
    serve('interviews/31/reply/', { data: { transcript: opening } });
    await startText(made.controller);
    const release = serveLater('interviews/31/reply/', { data: { transcript: [...opening, { role: 'user', content: '回答' }, { role: 'assistant', content: '迟到的追问' }] } });
    const answering = made.controller.answer('回答', { trim: true });
    await vi.waitFor(() => expect(sent).toHaveLength(3));
    expect(made.controller.snapshot()).toMatchObject({ busy: true, ending: false });
    return { ...made, release, answering };
  }

  const banners = () => log.filter((entry) => entry.startsWith('banner:'));

  it('that never comes ends after the long time limit with the timeout text, and the room takes answers again', async () => {
    vi.useFakeTimers();
    const { controller, answering } = await awaitingReply();
    await vi.advanceTimersByTimeAsync(149_000);
    expect(controller.snapshot().busy).toBe(true);
    await vi.advanceTimersByTimeAsync(1_000);
    await answering;
    expect(banners()).toEqual(['banner:服务响应超时，请稍后重试']);
    expect(controller.snapshot()).toMatchObject({ busy: false, quotaPaused: false });
    expect(controller.snapshot().conversation.at(-1)).toEqual({ role: 'user', content: '回答' });
    controller.leave();
  });

  it.each([
    ['结束并生成复盘', (controller: InterviewController) => controller.finish(), 'interviews/31/finish/', 'records'],
    ['删除此次面试', (controller: InterviewController) => controller.remove(), 'interviews/31/', null],
  ])('is dropped by %s, which goes ahead at once and keeps the answer in what it sends', async (_button, end, path, page) => {
    const { controller, deps, release, answering } = await awaitingReply();
    controller.openEndDialog();
    serve(path, { data: {} });
    const ending = end(controller);
    expect(controller.snapshot()).toMatchObject({ busy: true, ending: true });
    await ending;
    await answering;
    release();
    await new Promise((tick) => setTimeout(tick, 0));
    expect(sent.at(-1)?.path).toBe(path);
    if (page) expect(sent.at(-1)?.body).toMatchObject({ transcript: [...opening, { role: 'user', content: '回答' }] });
    expect(banners()).toEqual([]);
    expect(controller.snapshot()).toMatchObject({ active: null, busy: false, ending: false, conversation: [] });
    expect(deps.go).toHaveBeenCalledTimes(page ? 1 : 0);
  });

  it('is dropped when the layout is about to end the interview by force, and a late reply shows nothing', async () => {
    const stopSpeech = vi.fn();
    const { controller, release, answering } = await awaitingReply({ stopSpeech });
    emitAppEvent(INTERVIEW_ENDING, { id: '99' });
    expect(controller.snapshot().busy).toBe(true);
    emitAppEvent(INTERVIEW_ENDING, { id: '31' });
    expect(controller.snapshot().busy).toBe(false);
    expect(stopSpeech).toHaveBeenCalled();
    release();
    await answering;
    expect(banners()).toEqual([]);
    expect(controller.snapshot().conversation.at(-1)).toEqual({ role: 'user', content: '回答' });

    // The forced end failed: the interview goes on and takes the next answer.
    serve('interviews/31/reply/', { data: { transcript: [...opening, { role: 'assistant', content: '下一题' }] } });
    await controller.answer('再答一次', { trim: true });
    expect(controller.snapshot().conversation.at(-1)).toEqual({ role: 'assistant', content: '下一题' });
    controller.leave();
  });
});
