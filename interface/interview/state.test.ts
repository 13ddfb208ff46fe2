import { describe, expect, it } from 'vitest';
import { afterReset, canSend, canStart, initialState, withAnswer, withMode, withReply } from './state';

describe('interview state', () => {
  it('answering appends the answer and the reply replaces the conversation', () => {
    const opened = withReply({ ...initialState('11'), answerText: '  我的回答 ' }, { transcript: [{ role: 'assistant', content: '请自我介绍' }] });
    const answered = withAnswer(opened, '我的回答');
    expect(answered.answerText).toBe('');
    expect(answered.conversation).toEqual([
      { role: 'assistant', content: '请自我介绍' },
      { role: 'user', content: '我的回答' },
    ]);
    const service = [
      { role: 'assistant', content: '请自我介绍' },
      { role: 'user', content: '我的回答（服务端）' },
      { role: 'assistant', content: '下一个问题' },
    ];
    expect(withReply(answered, { transcript: service }).conversation).toEqual(service);
    // A reply without a transcript keeps what the view holds.
    expect(withReply(answered, {} as never).conversation).toBe(answered.conversation);
  });

  it('choosing a form resets the device check and sets the text visibility', () => {
    const checked = { ...initialState('11'), devicesReady: true, deviceProblem: 'x' };
    expect(withMode(checked, 'video')).toMatchObject({ mode: 'video', devicesReady: false, deviceProblem: '', showText: true, cameraStream: null });
    expect(withMode(checked, 'voice')).toMatchObject({ devicesReady: false, showText: false });
    expect(withMode(checked, 'text')).toMatchObject({ devicesReady: true, showText: true });
  });

  it('a reset keeps mode, job, show text and device problem', () => {
    const running = {
      ...withMode(initialState('12'), 'voice'),
      devicesReady: true,
      showText: true,
      deviceProblem: '麦克风被占用',
      active: { id: 5 },
      conversation: [{ role: 'user', content: 'a' }],
      elapsed: 42,
      quotaPaused: true,
      quotaDialogOpen: true,
      endDialogOpen: true,
      fullScreen: true,
    };
    expect(afterReset(running)).toMatchObject({
      mode: 'voice',
      selectedJob: '12',
      showText: true,
      deviceProblem: '麦克风被占用',
      active: null,
      conversation: [],
      elapsed: 0,
      devicesReady: false,
      quotaPaused: false,
      endDialogOpen: false,
      fullScreen: false,
    });
    expect(afterReset({ ...running, mode: 'text' }).devicesReady).toBe(true);
  });

  it('sends only a non-blank answer while active, not busy and not paused', () => {
    const room = { ...initialState('11'), active: { id: 1 }, answerText: '你好' };
    expect(canSend(room)).toBe(true);
    expect(canSend({ ...room, answerText: '   ' })).toBe(false);
    expect(canSend({ ...room, busy: true })).toBe(false);
    expect(canSend({ ...room, quotaPaused: true })).toBe(false);
    expect(canSend({ ...room, active: null })).toBe(false);
  });

  it('starts a text interview without a device check', () => {
    expect(canStart(withMode(initialState('11'), 'text'))).toBe(true);
    expect(canStart(initialState('11'))).toBe(false);
    expect(canStart({ ...initialState('11'), devicesReady: true, busy: true })).toBe(false);
  });
});
