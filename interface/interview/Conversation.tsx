import type { RecordId, TranscriptMessage } from '../service/records';
import { Markdown } from '../shell/widgets';
import { AnswerDelivery, measuredAnswers, useTakes } from './delivery';

export interface ConversationProps {
  messages: readonly TranscriptMessage[];
  busy: boolean;
  textMode: boolean;
  /** The running interview, whose spoken answers show how they were spoken. */
  interviewId?: RecordId;
}

export function Conversation({ messages, busy, textMode, interviewId }: ConversationProps) {
  const takes = useTakes(interviewId);
  const measured = measuredAnswers(messages, takes);
  return (
    <div className="interview-conversation" aria-live="polite">
      {messages.map((message, index) => {
        const mine = message.role === 'user';
        const spoken = measured.get(index);
        return (
          <div key={index} className={mine ? 'interview-message interview-message-user' : 'interview-message'}>
            <span className="interview-message-label">{mine ? '我的回答' : 'AI 面试官'}</span>
            <div className="interview-bubble">
              <Markdown text={message.content ?? ''} />
            </div>
            {spoken ? <AnswerDelivery take={spoken.take} /> : null}
          </div>
        );
      })}
      {busy ? (
        <div className="interview-message interview-message-waiting">
          <span className="interview-message-label">AI 面试官</span>
          <div className="interview-bubble">{textMode ? '正在生成回复…' : '正在识别或生成回复…'}</div>
        </div>
      ) : null}
    </div>
  );
}
