import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { emitAppEvent, INTERVIEW_FORCE_ENDED } from '../../service';
import { TOKEN_KEY, USER_KEY } from '../../service/session';
import { tokenExpiringIn } from '../../testing/tokens';
import type { InterviewReply } from '../../../contract/records/interviews';
import { InterviewController, type InterviewDeps } from '../controller';
import { measuredAnswers } from '../delivery/answers';
import { answerKey } from '../delivery/measure';
import { readTakes } from '../delivery/store';
import type { InterviewMode } from '../modes';
import { PERMISSION_REFUSED_TEXT } from './deviceCheck';
import { checkDevices, EMPTY_TAKE_TEXT, TalkDriver, takeResult, type VoiceDeps } from './drive';
import { fakeDevices, namedError, type FakeDevices } from '../../testing/mediaDevices';

// The remote service is outside this machine: reply requests answer from here, in the envelope.
let replies: Array<{ path: string; body: Record<string, unknown> }>;
let banner: string[];

beforeEach(() => {
  localStorage.setItem(TOKEN_KEY, tokenExpiringIn(3600));
  localStorage.setItem(USER_KEY, JSON.stringify({ id: 5 }));
  replies = [];
  banner = [];
  vi.stubGlobal(
    'fetch',
    vi.fn(async (url: string, init?: RequestInit) => {
      const path = new URL(url).pathname.replace('/api/app/', '');
      const body = JSON.parse(String(init?.body ?? '{}')) as Record<string, unknown>;
      if (path === 'interviews/') return envelope({ id: 31, job_title: '前端工程师' });
      replies.push({ path, body });
      const answer = String(body.answer ?? '');
      return envelope({ transcript: [{ role: 'assistant', content: '请介绍一下你自己' }, ...(answer ? [{ role: 'user', content: answer }] : [])], audio_base64: '' });
    }),
  );
});

afterEach(() => {
  vi.unstubAllGlobals();
  localStorage.clear();
});

const envelope = (data: unknown) => new Response(JSON.stringify({ code: 2000, msg: 'ok', data }), { status: 200 });

async function runningInterview(mode: InterviewMode, playSpeech?: InterviewDeps['playSpeech'], opened: (controller: InterviewController) => Promise<void> = async () => undefined) {
  const controller = new InterviewController(
    {
      fail: (text) => banner.push(text),
      reload: async () => undefined,
      go: async () => true,
      confirm: async () => true,
      screen: { set: async () => undefined, onBrowserExit: () => () => undefined },
      playSpeech,
    },
    '7',
  );
  controller.chooseMode(mode);
  controller.devicesPassed(null);
  const starting = controller.start();
  await opened(controller);
  await starting;
  replies = [];
  return controller;
}

function talk(controller: InterviewController, devices: FakeDevices, transcribe = vi.fn<NonNullable<VoiceDeps['transcribe']>>(async () => '我做过性能优化')) {
  const deps: VoiceDeps = { controller, fail: (text) => banner.push(text), platform: devices.platform, transcribe };
  return { driver: new TalkDriver(deps), transcribe };
}

/** Holds the button, lets the capture deliver blocks, and lets go. */
async function take(driver: TalkDriver, devices: FakeDevices, blocks: Float32Array[]) {
  await driver.press();
  const processor = devices.contexts.at(-1)!.processors[0];
  for (const block of blocks) processor.deliver(block);
  await driver.release();
}

describe('result of a take', () => {
  it.each([
    ['voice', false, false, 'send'],
    ['voice', true, false, 'confirm'],
    ['video', true, false, 'confirm'],
    ['video', false, false, 'send'],
    ['voice', false, true, 'check'],
    ['voice', true, true, 'check'],
    ['video', true, true, 'check'],
    ['video', false, true, 'check'],
  ] as const)('%s with show text %s and confirm-first %s: %s', async (mode, showText, confirmFirst, result) => {
    expect(takeResult(showText, confirmFirst)).toBe(result);
    const controller = await runningInterview(mode);
    if (controller.snapshot().showText !== showText) controller.toggleShowText();
    controller.setConfirmFirst(confirmFirst);
    const devices = fakeDevices();
    const { driver } = talk(controller, devices, vi.fn(async () => ' 我做过性能优化 '));
    await take(driver, devices, [new Float32Array(4096)]);
    if (result === 'confirm') {
      expect(controller.snapshot().answerText).toBe(' 我做过性能优化 ');
      expect(controller.snapshot().recognised).toBe('');
      expect(replies).toEqual([]);
    } else if (result === 'check') {
      expect(controller.snapshot()).toMatchObject({ answerText: ' 我做过性能优化 ', recognised: ' 我做过性能优化 ' });
      expect(replies).toEqual([]);
    } else {
      // Recognised text sent directly goes as the service returned it.
      expect(replies.map((reply) => reply.body.answer)).toEqual([' 我做过性能优化 ']);
      expect(controller.snapshot().answerText).toBe('');
    }
    expect(controller.snapshot()).toMatchObject({ busy: false, recording: false });
    controller.leave();
  });

  it('an empty recognised text sends nothing and leaves nothing to confirm', async () => {
    for (const [showText, confirmFirst] of [[false, false], [true, false], [false, true]]) {
      const controller = await runningInterview('voice');
      if (showText) controller.toggleShowText();
      controller.setConfirmFirst(confirmFirst);
      const devices = fakeDevices();
      const { driver } = talk(controller, devices, vi.fn(async () => ''));
      await take(driver, devices, [new Float32Array(4096)]);
      expect(replies).toEqual([]);
      expect(controller.snapshot()).toMatchObject({ answerText: '', recognised: '' });
      controller.leave();
    }
  });
});

describe('a take checked before it is sent', () => {
  async function checkedTake(recognised = '我用 cafe 卡做过缓存') {
    const controller = await runningInterview('voice');
    controller.setConfirmFirst(true);
    const devices = fakeDevices({ sampleRate: 16000 });
    const { driver } = talk(controller, devices, vi.fn(async () => recognised));
    await take(driver, devices, [Float32Array.from({ length: 4096 }, (_, at) => 0.3 * Math.sin(at / 8))]);
    return { controller, driver, devices };
  }

  it('sends the corrected text, trimmed, and the take measured on what was spoken becomes its figures', async () => {
    const { controller } = await checkedTake();
    const [measured] = readTakes(31);
    controller.setAnswerText('  我用 Caffeine 做过本地缓存 \n');
    await controller.sendChecked();

    expect(replies.map((reply) => reply.body.answer)).toEqual(['我用 Caffeine 做过本地缓存']);
    expect(controller.snapshot()).toMatchObject({ recognised: '', answerText: '', busy: false });
    const [kept] = readTakes(31);
    expect(kept).toEqual({ ...measured, sentKey: answerKey('我用 Caffeine 做过本地缓存') });
    const found = measuredAnswers(controller.snapshot().conversation, readTakes(31));
    expect([...found.values()].map(({ text, take: figures }) => [text, figures.units])).toEqual([['我用 Caffeine 做过本地缓存', measured.units]]);
    controller.leave();
  });

  it('sent unchanged, the take keeps its own key', async () => {
    const { controller } = await checkedTake(' 我做过性能优化 ');
    await controller.sendChecked();
    expect(replies.map((reply) => reply.body.answer)).toEqual(['我做过性能优化']);
    expect(readTakes(31)[0].sentKey).toBeUndefined();
    controller.leave();
  });

  it.each([
    ['blank', '   ', false, false],
    ['busy', '我做过缓存', true, false],
    ['quota paused', '我做过缓存', false, true],
  ])('sends nothing while the text is %s', async (_name, text, busy, quotaPaused) => {
    const { controller } = await checkedTake();
    controller.setAnswerText(text);
    if (busy) controller.setBusy(true);
    if (quotaPaused) controller.reportFailure('本月额度已用完');
    await controller.sendChecked();
    expect(replies).toEqual([]);
    expect(controller.snapshot().recognised).toBe('我用 cafe 卡做过缓存');
    controller.leave();
  });

  it('"重新录音" drops the text, sends nothing and lets the next take begin', async () => {
    const { controller, driver, devices } = await checkedTake();
    controller.discardChecked();
    expect(controller.snapshot()).toMatchObject({ recognised: '', answerText: '' });
    await driver.press();
    expect(controller.snapshot().recording).toBe(true);
    devices.contexts.at(-1)!.processors[0].deliver(new Float32Array(4096));
    await driver.release();
    expect(replies).toEqual([]);
    expect(controller.snapshot().recognised).toBe('我用 cafe 卡做过缓存');
    controller.leave();
  });

  it('ending the interview drops the take waiting in the box', async () => {
    const { controller } = await checkedTake();
    await controller.remove();
    expect(controller.snapshot()).toMatchObject({ active: null, recognised: '' });
    expect(replies.map((reply) => reply.path)).toEqual(['interviews/31/']);
    controller.leave();
  });

  it('is off until chosen, and the choice is kept for the next interviews on this machine', async () => {
    const first = await runningInterview('voice');
    expect(first.snapshot().confirmFirst).toBe(false);
    first.setConfirmFirst(true);
    first.leave();
    const next = await runningInterview('video');
    expect(next.snapshot().confirmFirst).toBe(true);
    next.setConfirmFirst(false);
    next.leave();
    const last = await runningInterview('voice');
    expect(last.snapshot().confirmFirst).toBe(false);
    last.leave();
  });
});

describe('a take', () => {
  it('copies each block, encodes them at the capture rate and releases the microphone and context', async () => {
    const controller = await runningInterview('voice');
    const devices = fakeDevices({ sampleRate: 48000 });
    const { driver, transcribe } = talk(controller, devices);
    await driver.press();
    expect(controller.snapshot().recording).toBe(true);
    expect(devices.requests).toEqual([{ audio: { echoCancellation: true, noiseSuppression: true, autoGainControl: true } }]);
    const context = devices.contexts[0];
    const processor = context.processors[0];
    expect([processor.frames, processor.inputs, processor.outputs]).toEqual([4096, 1, 1]);
    // Nothing of the capture is heard: the processor reaches the output only through a gain of 0.
    expect(processor.connections).toEqual([context.gains[0]]);
    expect(context.gains[0]).toMatchObject({ gain: { value: 0 }, connections: [context.destination] });

    const shared = new Float32Array(4096);
    for (let block = 0; block < 12; block += 1) {
      shared.fill(block === 0 ? 0.5 : 0);
      processor.deliver(shared);
    }
    await driver.release();

    expect(transcribe).toHaveBeenCalledWith('31', expect.any(String), expect.any(AbortSignal));
    const wav = Buffer.from(transcribe.mock.calls[0][1], 'base64');
    expect(wav.length).toBe(32812);
    expect(wav.readUInt32LE(24)).toBe(16000);
    expect(wav.readInt16LE(44)).toBe(16383);
    expect(wav.readInt16LE(44 + 2 * 1400)).toBe(0);
    expect(devices.streams[0].allStopped).toBe(true);
    expect(context.state).toBe('closed');
    expect(processor.onaudioprocess).toBeNull();
    expect(processor.disconnected).toBe(true);
    controller.leave();
  });

  it('keeps how the answer was spoken, measured on the samples sent, under the interview and the recognised text', async () => {
    const controller = await runningInterview('voice');
    const devices = fakeDevices({ sampleRate: 16000 });
    const { driver } = talk(controller, devices, vi.fn(async () => '嗯，我做过性能优化'));
    // One second of voice, two of silence, one of voice; the voice rises and falls four times a second, like syllables.
    const syllables = (at: number) => 0.3 * Math.sin(at / 8) * Math.sin((Math.PI * at) / 4000) ** 2;
    const voice = (at: number) => ((at < 16000 || at >= 48000) && at < 64000 ? syllables(at) : 0);
    const blocks = Array.from({ length: 16 }, (_, block) => Float32Array.from({ length: 4096 }, (_, index) => voice(block * 4096 + index)));
    await take(driver, devices, blocks);
    const [kept] = readTakes(31);
    expect(kept).toMatchObject({ key: answerKey('嗯，我做过性能优化'), units: 8, fillers: 1, fillerWords: { 嗯: 1 }, quiet: false });
    expect(Math.abs(kept.speakingMs - 2000)).toBeLessThanOrEqual(100);
    expect(kept.pausesMs).toHaveLength(1);
    expect(Math.abs(kept.pausesMs[0] - 2000)).toBeLessThanOrEqual(100);
    expect(replies.map((reply) => reply.body.answer)).toEqual(['嗯，我做过性能优化']);
    controller.leave();
  });

  it('a release before any block shows the empty-take text and sends nothing', async () => {
    const controller = await runningInterview('voice');
    const devices = fakeDevices();
    const { driver, transcribe } = talk(controller, devices);
    await take(driver, devices, []);
    expect(banner).toEqual([EMPTY_TAKE_TEXT]);
    expect(transcribe).not.toHaveBeenCalled();
    expect(devices.streams[0].allStopped).toBe(true);
    expect(devices.contexts[0].state).toBe('closed');
    controller.leave();
  });

  it('a release while the microphone is still opening ends the take once it is open', async () => {
    const controller = await runningInterview('voice');
    const devices = fakeDevices();
    const { driver } = talk(controller, devices);
    const pressing = driver.press();
    await driver.release();
    await pressing;
    expect(controller.snapshot().recording).toBe(false);
    expect(banner).toEqual([EMPTY_TAKE_TEXT]);
    expect(devices.streams[0].allStopped).toBe(true);
    controller.leave();
  });

  it('a refused microphone sets the device problem and reports it', async () => {
    const controller = await runningInterview('voice');
    const devices = fakeDevices({ refuse: namedError('NotAllowedError', 'Permission denied') });
    const { driver } = talk(controller, devices);
    await driver.press();
    expect(controller.snapshot()).toMatchObject({ recording: false, deviceProblem: 'Permission denied' });
    expect(banner).toEqual(['无法使用麦克风：Permission denied']);
    expect(devices.contexts).toEqual([]);
    controller.leave();
  });

  it('a transcription failing with "已用完" pauses the interview and sends nothing', async () => {
    const controller = await runningInterview('voice');
    const devices = fakeDevices();
    const { driver } = talk(controller, devices, vi.fn(async () => Promise.reject(new Error('模拟面试时长已用完，请购买权益后继续'))));
    await take(driver, devices, [new Float32Array(4096)]);
    expect(controller.snapshot()).toMatchObject({ quotaPaused: true, quotaDialogOpen: true, busy: false });
    expect(banner).toEqual(['模拟面试时长已用完，请购买权益后继续']);
    expect(replies).toEqual([]);
    expect(readTakes(31)).toEqual([]);
    await driver.press();
    expect(devices.requests).toHaveLength(1);
    controller.leave();
  });

  it.each([
    ['recognised', async () => '我做过性能优化'],
    ['failed', async () => Promise.reject(new Error('模拟面试时长已用完，请购买权益后继续'))],
  ])('a transcription %s after the layout ended the interview sends and shows nothing', async (_case, recognise) => {
    const controller = await runningInterview('voice');
    controller.attach();
    const devices = fakeDevices();
    let heard: () => void = () => undefined;
    const transcribe = vi.fn(async () => {
      await new Promise<void>((resolve) => (heard = resolve));
      return recognise();
    });
    const { driver } = talk(controller, devices, transcribe);
    const taking = take(driver, devices, [new Float32Array(4096)]);
    await vi.waitFor(() => expect(transcribe).toHaveBeenCalled());
    emitAppEvent(INTERVIEW_FORCE_ENDED, { id: '31' });
    heard();
    await taking;
    expect(replies).toEqual([]);
    expect(banner).toEqual([]);
    expect(controller.snapshot()).toMatchObject({ quotaPaused: false, quotaDialogOpen: false });
    controller.leave();
  });

  it('ending the interview during a transcription drops it: the request is aborted and no reply is asked for', async () => {
    const controller = await runningInterview('voice');
    const devices = fakeDevices();
    let dropped: AbortSignal | undefined;
    const transcribe = vi.fn(
      (_id: string, _audio: string, signal: AbortSignal) =>
        new Promise<string>((_resolve, reject) => {
          dropped = signal;
          signal.addEventListener('abort', () => reject(signal.reason));
        }),
    );
    const { driver } = talk(controller, devices, transcribe);
    const taking = take(driver, devices, [new Float32Array(4096)]);
    await vi.waitFor(() => expect(transcribe).toHaveBeenCalled());
    expect(controller.snapshot().busy).toBe(true);
    controller.openEndDialog();
    await controller.remove();
    await taking;
    expect(dropped?.aborted).toBe(true);
    expect(replies.map((reply) => reply.path)).toEqual(['interviews/31/']);
    expect(banner).toEqual([]);
    expect(controller.snapshot()).toMatchObject({ active: null, busy: false });
    controller.leave();
  });

  it('leaving the room during a take releases the microphone and sends nothing', async () => {
    const controller = await runningInterview('voice');
    const devices = fakeDevices();
    const { driver, transcribe } = talk(controller, devices);
    await driver.press();
    devices.contexts[0].processors[0].deliver(new Float32Array(4096));
    driver.dispose();
    expect(devices.streams[0].allStopped).toBe(true);
    expect(devices.contexts[0].state).toBe('closed');
    await driver.release();
    expect(transcribe).not.toHaveBeenCalled();
    controller.leave();
  });

  it('nobody can talk over the interviewer: no take while the reply is spoken', async () => {
    let spoken!: () => void;
    const playSpeech = vi.fn((_reply: InterviewReply) => new Promise<void>((resolve) => (spoken = resolve)));
    const controller = await runningInterview(
      'voice',
      (reply) => playSpeech(reply),
      async (starting) => {
        await vi.waitFor(() => expect(playSpeech).toHaveBeenCalledTimes(1));
        expect(starting.snapshot().busy).toBe(true);
        spoken();
      },
    );
    const devices = fakeDevices();
    const { driver } = talk(controller, devices);
    const answering = controller.answer('我来回答', { trim: true });
    await vi.waitFor(() => expect(playSpeech).toHaveBeenCalledTimes(2));
    expect(controller.snapshot().busy).toBe(true);
    await driver.press();
    expect(devices.requests).toEqual([]);
    spoken();
    await answering;
    expect(controller.snapshot().busy).toBe(false);
    await driver.press();
    expect(controller.snapshot().recording).toBe(true);
    driver.dispose();
    controller.leave();
  });

  it('no take without a running interview', async () => {
    const controller = new InterviewController(
      { fail: () => undefined, reload: async () => undefined, go: async () => true, confirm: async () => true, screen: { set: async () => undefined, onBrowserExit: () => () => undefined } },
      '7',
    );
    const devices = fakeDevices();
    await talk(controller, devices).driver.press();
    expect(devices.requests).toEqual([]);
  });
});

describe('device check of the view', () => {
  function setupController(mode: InterviewMode) {
    const controller = new InterviewController(
      { fail: (text) => banner.push(text), reload: async () => undefined, go: async () => true, confirm: async () => true, screen: { set: async () => undefined, onBrowserExit: () => () => undefined } },
      '7',
    );
    controller.chooseMode(mode);
    return controller;
  }

  it('a passed video check keeps the camera stream for the room', async () => {
    const controller = setupController('video');
    const devices = fakeDevices();
    const checking = checkDevices('video', { controller, fail: (text) => banner.push(text), platform: devices.platform }, () => true);
    expect(controller.snapshot().busy).toBe(true);
    await checking;
    expect(controller.snapshot()).toMatchObject({ busy: false, devicesReady: true, deviceProblem: '', cameraStream: devices.streams[0] });
  });

  it('a refused permission sets the problem and the banner', async () => {
    const controller = setupController('voice');
    const devices = fakeDevices({ refuse: namedError('NotAllowedError', 'Permission denied') });
    await checkDevices('voice', { controller, fail: (text) => banner.push(text), platform: devices.platform }, () => true);
    expect(controller.snapshot()).toMatchObject({ busy: false, devicesReady: false, deviceProblem: PERMISSION_REFUSED_TEXT });
    expect(banner).toEqual([`设备检测失败：${PERMISSION_REFUSED_TEXT}`]);
  });

  it('a new check drops the earlier camera stream', async () => {
    const controller = setupController('video');
    const devices = fakeDevices();
    await checkDevices('video', { controller, fail: () => undefined, platform: devices.platform }, () => true);
    await checkDevices('video', { controller, fail: () => undefined, platform: devices.platform }, () => true);
    expect(devices.streams[0].allStopped).toBe(true);
    expect(controller.snapshot().cameraStream).toBe(devices.streams[1]);
  });

  it('a check that ends after the view has gone stops its camera', async () => {
    const controller = setupController('video');
    const devices = fakeDevices();
    await checkDevices('video', { controller, fail: () => undefined, platform: devices.platform }, () => false);
    expect(devices.streams[0].allStopped).toBe(true);
    expect(controller.snapshot().cameraStream).toBeNull();
  });
});
