import { AudioLines, Keyboard, Video } from 'lucide-react';
import type { JobRecord } from '../../contract/records/jobs';
import { SectionHeader } from '../shell/widgets';
import type { InterviewMedia, InterviewPartProps } from './mediaKit';
import { MODES, isSpoken, preparationLines, type InterviewMode } from './modes';
import { canStart } from './state';

const MODE_ICONS: Record<InterviewMode, typeof Video> = { voice: AudioLines, video: Video, text: Keyboard };

export interface SetupViewProps extends InterviewPartProps {
  jobs: readonly JobRecord[];
  media: InterviewMedia;
}

export function SetupView({ jobs, media, ...part }: SetupViewProps) {
  const { controller, state } = part;
  const DeviceCheck = media.DeviceCheck;
  return (
    <div className="interview-setup">
      <section className="panel">
        <SectionHeader
          title="AI 模拟面试"
          subtitle="选择适合你的面试形式，使用真实岗位进行训练"
          action={
            <select
              className="input interview-job-select"
              aria-label="面试岗位"
              value={state.selectedJob}
              onChange={(event) => controller.chooseJob(event.target.value, jobs)}
            >
              <option value="">选择面试岗位</option>
              {jobs.map((job) => (
                <option key={String(job.id)} value={String(job.id)}>{`${job.title} · ${job.company ?? ''}`}</option>
              ))}
            </select>
          }
        />
        <div className="interview-modes" role="radiogroup" aria-label="面试形式">
          {MODES.map((info) => {
            const Icon = MODE_ICONS[info.mode];
            const active = info.mode === state.mode;
            return (
              <button
                key={info.mode}
                type="button"
                role="radio"
                aria-checked={active}
                className={active ? 'interview-mode interview-mode-active' : 'interview-mode'}
                disabled={state.busy}
                onClick={() => controller.chooseMode(info.mode)}
              >
                <span className="interview-mode-icon" aria-hidden="true">
                  <Icon size={20} />
                </span>
                <span className="interview-mode-title">{info.title}</span>
                <span className="interview-mode-text">{info.text}</span>
              </button>
            );
          })}
        </div>
        {isSpoken(state.mode) ? <DeviceCheck {...part} /> : null}
        {isSpoken(state.mode) ? (
          <div className="interview-option">
            <div className="interview-option-text">
              <div className="interview-option-title">识别后先确认再发送</div>
              <div className="muted">每段录音识别后先放进回答框，修正听错的词再发送</div>
            </div>
            <button
              type="button"
              role="switch"
              aria-checked={state.confirmFirst}
              aria-label="识别后先确认再发送"
              className={state.confirmFirst ? 'interview-switch interview-switch-on' : 'interview-switch'}
              onClick={() => controller.setConfirmFirst(!state.confirmFirst)}
            >
              <span className="interview-switch-knob" />
            </button>
          </div>
        ) : null}
        <button type="button" className="btn btn-primary interview-start" disabled={!canStart(state)} onClick={() => void controller.start()}>
          {state.busy ? '正在准备…' : '开始模拟面试'}
        </button>
      </section>
      <section className="panel interview-prep">
        <h3 className="panel-title">面试前准备</h3>
        <ul>
          {preparationLines(state.mode).map((line) => (
            <li key={line}>{line}</li>
          ))}
        </ul>
      </section>
    </div>
  );
}
