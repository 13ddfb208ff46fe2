import { useEffect, useRef, type KeyboardEvent } from 'react';
import { Bot, Eye, EyeOff, Maximize2, Minimize2, SendHorizontal } from 'lucide-react';
import { clockText } from './clock';
import { Conversation } from './Conversation';
import type { InterviewMedia, InterviewPartProps } from './mediaKit';
import { modeInfo } from './modes';
import { canSend } from './state';

export interface InterviewRoomProps extends InterviewPartProps {
  jobTitle: string;
  media: InterviewMedia;
}

const BARS = Array.from({ length: 18 }, (_, index) => index);

function CameraPicture({ stream }: { stream: MediaStream | null }) {
  const video = useRef<HTMLVideoElement>(null);
  useEffect(() => {
    if (video.current) video.current.srcObject = stream;
  }, [stream]);
  return <video ref={video} className="interview-camera" autoPlay muted playsInline />;
}

function TextFooter({ controller, state }: InterviewPartProps) {
  const sendable = canSend(state);
  const send = () => {
    if (sendable) void controller.answer(state.answerText, { trim: true });
  };
  const onKeyDown = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    if (event.key !== 'Enter' || event.shiftKey || event.nativeEvent.isComposing) return;
    event.preventDefault();
    send();
  };
  return (
    <div className="interview-composer">
      <textarea
        className="input interview-answer"
        rows={2}
        placeholder="输入你的回答，Enter 发送，Shift + Enter 换行"
        aria-label="你的回答"
        value={state.answerText}
        onChange={(event) => controller.setAnswerText(event.target.value)}
        onKeyDown={onKeyDown}
      />
      <button type="button" className="btn btn-primary interview-send" aria-label="发送回答" disabled={!sendable} onClick={send}>
        <SendHorizontal size={18} aria-hidden="true" />
      </button>
    </div>
  );
}

export function InterviewRoom({ jobTitle, media, ...part }: InterviewRoomProps) {
  const { controller, state } = part;
  const clock = clockText(state.elapsed);
  const textMode = state.mode === 'text';
  const conversation = <Conversation messages={state.conversation} busy={state.busy} textMode={textMode} interviewId={state.active?.id} />;
  const TalkControls = media.TalkControls;

  let stage;
  if (state.mode === 'video') {
    stage = (
      <div className={state.showText ? 'interview-video interview-video-with-text' : 'interview-video'}>
        <div className="interview-video-frame">
          <CameraPicture stream={state.cameraStream} />
          <div className={state.busy ? 'interview-interviewer interview-interviewer-speaking' : 'interview-interviewer'}>
            <span className="interview-avatar" aria-hidden="true">
              <Bot size={20} />
            </span>
            <span>
              <strong>AI 面试官</strong>
              <small>{state.busy ? '正在提问' : '等待你的回答'}</small>
            </span>
          </div>
          {state.showText ? null : <span className="interview-subtitle-off">{`无字幕模式 · ${clock}`}</span>}
        </div>
        {state.showText ? conversation : null}
      </div>
    );
  } else if (state.mode === 'voice' && !state.showText) {
    stage = (
      <div className={state.busy ? 'interview-immersive interview-immersive-busy' : 'interview-immersive'}>
        <div className="interview-bars" aria-hidden="true">
          {BARS.map((bar) => (
            <span key={bar} style={{ animationDelay: `${(bar % 6) * 0.12}s` }} />
          ))}
        </div>
        <h3>{state.busy ? 'AI 面试官正在回复' : '沉浸式语音面试'}</h3>
        <p className="muted">{`${clock} · 文字对话已隐藏`}</p>
      </div>
    );
  } else {
    stage = conversation;
  }

  return (
    <section className="interview-room">
      <header className="interview-room-head">
        <div className="interview-room-title">
          <span className="interview-live" aria-hidden="true" />
          <div>
            <h2>{`${modeInfo(state.mode).word}模拟面试进行中`}</h2>
            <p className="muted">
              {`${jobTitle} · `}
              <span className="interview-clock">{clock}</span>
            </p>
          </div>
        </div>
        <div className="interview-room-actions">
          <button type="button" className="btn btn-secondary" onClick={() => void controller.toggleFullScreen()}>
            {state.fullScreen ? <Minimize2 size={15} aria-hidden="true" /> : <Maximize2 size={15} aria-hidden="true" />}
            {state.fullScreen ? '退出全屏' : '全屏'}
          </button>
          {textMode ? null : (
            <button type="button" className="btn btn-secondary" onClick={() => controller.toggleShowText()}>
              {state.showText ? <EyeOff size={15} aria-hidden="true" /> : <Eye size={15} aria-hidden="true" />}
              {state.showText ? '隐藏文字' : '显示文字'}
            </button>
          )}
          <button type="button" className="btn btn-danger" onClick={() => controller.openEndDialog()}>
            结束面试
          </button>
        </div>
      </header>
      <div className="interview-stage">{stage}</div>
      {state.quotaPaused ? (
        <div className="interview-paused" role="status">
          <span>本次面试已暂停，不会自动结束。</span>
          <button type="button" className="btn btn-secondary" onClick={() => controller.openQuotaDialog()}>
            购买权益
          </button>
        </div>
      ) : null}
      <footer className="interview-room-foot">
        {textMode ? <TextFooter {...part} /> : <TalkControls {...part} />}
      </footer>
    </section>
  );
}
