import { useEffect, useRef, type KeyboardEvent } from 'react';
import { Mic } from 'lucide-react';
import type { InterviewPartProps } from '../mediaKit';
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

/** The room's footer in the spoken forms: hold-to-talk and the confirmation strip. */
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
