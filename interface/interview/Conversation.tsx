import { memo, useRef } from 'react';
import type { RecordId, TranscriptMessage } from '../../contract/records';
import { Markdown } from '../shell/widgets';
import { AnswerDelivery, measuredAnswers, useTakes } from './delivery';
import type { TakeDelivery } from './delivery/measure';
import { useFollowNewest } from './follow';

export interface ConversationProps {
  messages: readonly TranscriptMessage[];
  busy: boolean;
  textMode: boolean;
  /** The running interview, whose spoken answers show how they were spoken. */
  interviewId?: RecordId;
}

interface MessageRowProps {
  mine: boolean;
  content: string;
  take?: TakeDelivery;
}

// Every reply brings the whole transcript as new objects: rows compare by their text, so a new turn
// draws one row, not the whole conversation again.
const MessageRow = memo(function MessageRow({ mine, content, take }: MessageRowProps) {
  return (
    <div className={mine ? 'interview-message interview-message-user' : 'interview-message'}>
      <span className="interview-message-label">{mine ? '我的回答' : 'AI 面试官'}</span>
      <div className="interview-bubble">
        <Markdown text={content} />
      </div>
      {take ? <AnswerDelivery take={take} /> : null}
    </div>
  );
});

// The room redraws every second for its clock and on every key typed; the conversation only when it changes.
export const Conversation = memo(function Conversation({ messages, busy, textMode, interviewId }: ConversationProps) {
  const takes = useTakes(interviewId);
  const measured = measuredAnswers(messages, takes);
  const list = useRef<HTMLDivElement>(null);
  // The waiting bubble is an entry too: a reply that takes its place must still be followed.
  useFollowNewest(list, `${messages.length}:${busy}`);
  return (
    <div ref={list} className="interview-conversation" aria-live="polite">
      {messages.map((message, index) => (
        <MessageRow key={index} mine={message.role === 'user'} content={message.content ?? ''} take={measured.get(index)?.take} />
      ))}
      {busy ? (
        <div className="interview-message interview-message-waiting">
          <span className="interview-message-label">AI 面试官</span>
          <div className="interview-bubble">{textMode ? '正在生成回复…' : '正在识别或生成回复…'}</div>
        </div>
      ) : null}
    </div>
  );
});
