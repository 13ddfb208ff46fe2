import { useEffect, useRef, useState, type KeyboardEvent } from 'react';
import { LoaderCircle, MessagesSquare, Send } from 'lucide-react';
import { writeSelectedJob } from '../../service/selectedJob';
import { api, failureText } from '../../service';
import type { ConversationMessage, SmartAnswerBody } from '../../../contract/records/training';
import type { PageProps } from '../../shell/pageTypes';
import { EmptyState, Markdown } from '../../shell/widgets';
import { useJobSelection } from '../jobSelection';
import { JobSelect } from '../JobSelect';
import { recentHistory, resumeBlock } from './smartRules';
import '../training.css';

export function SmartAnswerPage({ jobs, resumes, fail, go }: PageProps) {
  const [selection, setSelection] = useJobSelection(jobs);
  const [messages, setMessages] = useState<ConversationMessage[]>([]);
  const [input, setInput] = useState('');
  const [running, setRunning] = useState(false);
  // Counts conversations, so an answer that arrives after the job was changed is dropped.
  const conversation = useRef(0);
  const bottom = useRef<HTMLDivElement>(null);

  const job = jobs.find((item) => String(item.id) === selection);
  const sendDisabled = running || input.trim() === '' || !job;

  useEffect(() => {
    bottom.current?.scrollIntoView?.({ block: 'end' });
  }, [messages, running]);

  function chooseJob(id: string) {
    setSelection(id);
    writeSelectedJob(id);
    conversation.current += 1;
    setMessages([]);
  }

  async function send() {
    const question = input.trim();
    if (question === '' || !job) return;
    const blocked = resumeBlock(resumes[0]);
    if (blocked) {
      fail(blocked);
      return;
    }
    const history = messages;
    const current = conversation.current;
    setInput('');
    setMessages([...history, { role: 'user', content: question }]);
    setRunning(true);
    const body: SmartAnswerBody = { question, history: recentHistory(history) };
    try {
      const answer = await api('POST jobs/:id/smart-answer/', { params: { id: job.id }, body });
      if (conversation.current === current) {
        setMessages((previous) => [...previous, { role: 'assistant', content: answer?.answer ?? '' }]);
      }
    } catch (error) {
      fail(failureText(error));
    } finally {
      setRunning(false);
    }
  }

  function onKeyDown(event: KeyboardEvent<HTMLTextAreaElement>) {
    if (event.key !== 'Enter' || event.shiftKey || event.nativeEvent.isComposing) return;
    event.preventDefault();
    if (!sendDisabled) void send();
  }

  return (
    <div className="training-page smart-page">
      <header className="panel smart-header">
        <div className="smart-header-row">
          <button type="button" className="btn btn-secondary" onClick={() => void go('jobs')}>返回岗位管理</button>
          <JobSelect label="选择目标岗位" emptyText="选择目标岗位" jobs={jobs} value={selection} onChange={chooseJob} />
        </div>
        <p className="smart-jd">
          <strong>JD 描述：</strong>
          {job?.jd_text ? job.jd_text : '暂无 JD 描述'}
        </p>
      </header>

      <section className="panel smart-conversation" aria-live="polite">
        {messages.length === 0 && !running ? (
          <EmptyState icon={<MessagesSquare size={26} />} title="开始一段面试回答对话" text="例如：帮我准备自我介绍，或分析这个岗位最可能追问的项目问题。" />
        ) : (
          messages.map((message, index) => (
            <div key={index} className={`smart-message smart-message-${message.role}`}>
              {message.role === 'assistant' ? <Markdown text={message.content} /> : <p className="smart-user-text">{message.content}</p>}
            </div>
          ))
        )}
        {running ? (
          <div className="smart-thinking muted">
            <LoaderCircle size={16} className="spin" aria-hidden="true" />
            正在结合岗位与简历思考…
          </div>
        ) : null}
        <div ref={bottom} className="smart-end" />
      </section>

      <footer className="panel smart-footer">
        <textarea
          className="input"
          rows={2}
          aria-label="输入问题"
          placeholder="输入问题，支持连续追问"
          value={input}
          onChange={(event) => setInput(event.target.value)}
          onKeyDown={onKeyDown}
        />
        <button type="button" className="btn btn-primary smart-send" disabled={sendDisabled} onClick={() => void send()}>
          <Send size={15} aria-hidden="true" />
          发送
        </button>
      </footer>
    </div>
  );
}
