import { afterEach, describe, expect, it, vi } from 'vitest';
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import type { InterviewController } from '../controller';
import { initialState, type InterviewState } from '../state';
import { DeviceCheck } from './DeviceCheck';
import { TalkControls } from './TalkControls';

afterEach(cleanup);

function controllerStub() {
  return {
    setAnswerText: vi.fn(),
    answer: vi.fn(async () => undefined),
    sendChecked: vi.fn(async () => undefined),
    discardChecked: vi.fn(),
    setDeviceProblem: vi.fn(),
    setBusy: vi.fn(),
    devicesReset: vi.fn(),
    snapshot: vi.fn(),
  };
}

const state = (change: Partial<InterviewState>): InterviewState => ({ ...initialState('7'), active: { id: 31 } as InterviewState['active'], ...change });

function renderTalk(change: Partial<InterviewState>) {
  const controller = controllerStub();
  render(<TalkControls controller={controller as unknown as InterviewController} state={state(change)} fail={() => undefined} />);
  return controller;
}

describe('hold-to-talk button', () => {
  it.each([
    [{}, '按住说话', false],
    [{ recording: true }, '松开结束录音', false],
    [{ busy: true }, '请等待面试官说完', true],
    [{ quotaPaused: true }, '按住说话', true],
  ])('%o reads %s (disabled: %s)', (change, label, disabled) => {
    renderTalk(change);
    const button = screen.getByRole('button', { name: label });
    expect(button.hasAttribute('disabled')).toBe(disabled);
    expect(button.hasAttribute('data-recording')).toBe(Boolean((change as Partial<InterviewState>).recording));
  });
});

describe('confirmation strip', () => {
  it('shows the recognised text; "确认并发送" sends it trimmed and "重新录入" clears it', () => {
    const controller = renderTalk({ answerText: ' 我负责过前端性能优化 ' });
    expect(screen.getByText('我负责过前端性能优化')).toBeInTheDocument();
    fireEvent.click(screen.getByRole('button', { name: '确认并发送' }));
    expect(controller.answer).toHaveBeenCalledWith(' 我负责过前端性能优化 ', { trim: true });
    fireEvent.click(screen.getByRole('button', { name: '重新录入' }));
    expect(controller.setAnswerText).toHaveBeenCalledWith('');
  });

  it('is absent without text and cannot send while the interviewer speaks', () => {
    renderTalk({ answerText: '  ' });
    expect(screen.queryByRole('button', { name: '确认并发送' })).toBeNull();
    cleanup();
    renderTalk({ answerText: '回答', busy: true });
    expect(screen.getByRole('button', { name: '确认并发送' })).toBeDisabled();
  });
});

describe('answer box of a take to check', () => {
  it('holds the recognised text, editable, with "发送" and "重新录音" in place of hold-to-talk', () => {
    const controller = renderTalk({ recognised: '我用 cafe 卡做缓存', answerText: '我用 cafe 卡做缓存' });
    const box = screen.getByRole('textbox', { name: '识别结果' });
    expect(box).toHaveValue('我用 cafe 卡做缓存');
    expect(screen.queryByRole('button', { name: '按住说话' })).toBeNull();
    expect(screen.queryByRole('button', { name: '确认并发送' })).toBeNull();
    fireEvent.change(box, { target: { value: '我用 Caffeine 做缓存' } });
    expect(controller.setAnswerText).toHaveBeenCalledWith('我用 Caffeine 做缓存');
    fireEvent.click(screen.getByRole('button', { name: '发送' }));
    expect(controller.sendChecked).toHaveBeenCalledTimes(1);
    fireEvent.click(screen.getByRole('button', { name: '重新录音' }));
    expect(controller.discardChecked).toHaveBeenCalledTimes(1);
  });

  it.each([
    ['Enter', {}, 1],
    ['Shift+Enter, a line break', { shiftKey: true }, 0],
    ['Enter while the input method composes', { isComposing: true }, 0],
  ])('%s', (_name, keys, sends) => {
    const controller = renderTalk({ recognised: '回答', answerText: '回答' });
    fireEvent.keyDown(screen.getByRole('textbox', { name: '识别结果' }), { key: 'Enter', ...keys });
    expect(controller.sendChecked).toHaveBeenCalledTimes(sends);
  });

  it.each([
    ['emptied', { answerText: '  ' }],
    ['while the interviewer speaks', { busy: true }],
    ['while the quota is paused', { quotaPaused: true }],
  ])('stays, but cannot send, %s', (_name, change) => {
    const controller = renderTalk({ recognised: '回答', answerText: '回答', ...change });
    const send = screen.getByRole('button', { name: '发送' });
    expect(send).toBeDisabled();
    fireEvent.keyDown(screen.getByRole('textbox', { name: '识别结果' }), { key: 'Enter' });
    expect(controller.sendChecked).not.toHaveBeenCalled();
  });
});

describe('device check view', () => {
  function renderCheck(change: Partial<InterviewState>) {
    const controller = controllerStub();
    render(<DeviceCheck controller={controller as unknown as InterviewController} state={{ ...initialState('7'), ...change }} fail={() => undefined} />);
    return controller;
  }

  it.each([
    [{ mode: 'voice' }, '检测麦克风与扬声器', '检测麦克风与扬声器；检测期间请持续说一句话。'],
    [{ mode: 'video' }, '检测摄像头与声音', '检测摄像头、麦克风与扬声器；检测期间请持续说一句话。'],
    [{ mode: 'voice', busy: true }, '正在检测…', '检测麦克风与扬声器；检测期间请持续说一句话。'],
    [{ mode: 'video', devicesReady: true }, '✓  设备检测通过', '检测摄像头、麦克风与扬声器；检测期间请持续说一句话。'],
  ] as const)('%o shows %s', (change, label, hint) => {
    renderCheck(change);
    expect(screen.getByRole('button').textContent).toBe(label);
    expect(screen.getByText(hint)).toBeInTheDocument();
    expect(screen.queryByText('摄像头预览') !== null).toBe(change.mode === 'video' && 'devicesReady' in change);
  });

  it('the permission dialog shows the problem; closing it clears the problem', () => {
    const controller = renderCheck({ mode: 'voice', deviceProblem: '没有检测到麦克风声音，请在检测期间持续说话后重试' });
    const dialog = screen.getByRole('dialog');
    expect(dialog).toHaveTextContent('需要设备权限');
    expect(dialog).toHaveTextContent('没有检测到麦克风声音，请在检测期间持续说话后重试');
    expect(screen.getByRole('button', { name: '重新申请并检测' })).toBeInTheDocument();
    fireEvent.click(screen.getByRole('button', { name: '关闭' }));
    expect(controller.setDeviceProblem).toHaveBeenCalledWith('');
  });
});
