import { useEffect, useRef, type KeyboardEvent } from 'react';
import { Mic, RotateCcw, SendHorizontal } from 'lucide-react';
import type { InterviewPartProps } from '../mediaKit';
import { canSend } from '../state';
import { stopSpeech } from '../speech/playSpeech';
import { TalkDriver } from './drive';
import { browserMedia } from './mediaDevices';
import './voice.css';

const isTalkKey = (event: KeyboardEvent) => event.key === ' ' || event.key === 'Enter';

function talkLabel(recording: boolean, busy: boolean): string {
  if (recording) return '松开结束录音';
  if (busy) return '请等待面试官说完';
  return '按住说话';
}

/** A take's recognised text, editable, until it is sent or recorded again. */
function AnswerCheck({ controller, state }: Pick<InterviewPartProps, 'controller' | 'state'>) {
  const sendable = canSend(state);
  const onKeyDown = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    if (event.key !== 'Enter' || event.shiftKey || event.nativeEvent.isComposing) return;
    event.preventDefault();
    if (sendable) void controller.sendChecked();
  };
  return (
    <div className="voice-answer-check" role="group" aria-label="核对识别结果">
      <p className="voice-answer-hint muted">识别结果可以修改，确认无误后再发送（Enter 发送，Shift + Enter 换行）</p>
      <textarea
        className="input voice-answer-text"
        rows={3}
        aria-label="识别结果"
        autoFocus
        value={state.answerText}
        onChange={(event) => controller.setAnswerText(event.target.value)}
        onKeyDown={onKeyDown}
      />
      <div className="voice-confirm-actions">
        <button type="button" className="btn btn-secondary" disabled={state.busy} onClick={() => controller.discardChecked()}>
          <RotateCcw size={15} aria-hidden="true" />
          重新录音
        </button>
        <button type="button" className="btn btn-primary" disabled={!sendable} onClick={() => void controller.sendChecked()}>
          <SendHorizontal size={15} aria-hidden="true" />
          发送
        </button>
      </div>
    </div>
  );
}

/** The room's footer in the spoken forms: hold-to-talk, and the confirmation strip or the answer box. */
export function TalkControls({ controller, state, fail }: InterviewPartProps) {
  const banner = useRef(fail);
  banner.current = fail;
  const driver = useRef<TalkDriver | null>(null);

  useEffect(() => {
    const talk = new TalkDriver({ controller, fail: (text) => banner.current(text), platform: browserMedia });
    driver.current = talk;
    return () => {
      talk.dispose();
      driver.current = null;
      stopSpeech();
    };
  }, [controller]);

  const press = () => void driver.current?.press();
  const release = () => void driver.current?.release();
  const confirmable = state.answerText.trim() !== '';

  // The take waits to be checked: holding to talk again first needs "重新录音".
  if (state.recognised !== '') {
    return (
      <div className="voice-talk">
        <AnswerCheck controller={controller} state={state} />
      </div>
    );
  }

  return (
    <div className="voice-talk">
      {confirmable ? (
        <div className="voice-confirm" role="group" aria-label="识别结果">
          <p className="voice-confirm-text">{state.answerText}</p>
          <div className="voice-confirm-actions">
            <button type="button" className="btn btn-secondary" onClick={() => controller.setAnswerText('')}>
              重新录入
            </button>
            <button
              type="button"
              className="btn btn-primary"
              disabled={state.busy || state.quotaPaused}
              onClick={() => void controller.answer(state.answerText, { trim: true })}
            >
              确认并发送
            </button>
          </div>
        </div>
      ) : null}
      <button
        type="button"
        className={state.recording ? 'btn voice-hold voice-hold-recording' : 'btn voice-hold'}
        data-recording={state.recording || undefined}
        disabled={state.quotaPaused || state.busy}
        onPointerDown={(event) => {
          if (event.button !== 0) return;
          event.preventDefault();
          press();
        }}
        onPointerUp={release}
        onPointerLeave={release}
        onPointerCancel={release}
        onKeyDown={(event) => {
          if (!isTalkKey(event)) return;
          event.preventDefault();
          if (!event.repeat) press();
        }}
        onKeyUp={(event) => {
          if (isTalkKey(event)) release();
        }}
        onContextMenu={(event) => event.preventDefault()}
      >
        <Mic size={18} aria-hidden="true" />
        {talkLabel(state.recording, state.busy)}
      </button>
    </div>
  );
}
