// The resume page: the file panel, the resume services and the online editor.
import { useRef, useState } from 'react';
import { ChartNoAxesCombined, LoaderCircle, Sparkles } from 'lucide-react';
import { askConfirm } from '../platform';
import { SessionStore } from '../service';
import type { RecordId, ResumeAnalysisReport } from '../../contract/records';
import type { PageProps } from '../shell/pageTypes';
import { SectionHeader } from '../shell/widgets';
import { ResumeEditor } from './editor/ResumeEditor';
import { ResumeFilesPanel } from './files';
import { EDITOR_SCROLL_DELAY_MS, analyseResume } from './optimization/analysis';
import { OrderDialog } from './optimization/OrderDialog';
import { ReportDialog } from './optimization/ReportDialog';
import { createProfileWrites } from './profileWrites';
import './resumes.css';

export function ResumePage({ resumes, reload, fail, go }: PageProps) {
  const current = resumes[0] ?? null;
  const userMobile = SessionStore.user()?.mobile ?? '';
  const [busy, setBusy] = useState(false);
  const [report, setReport] = useState<ResumeAnalysisReport | null>(null);
  const [ordering, setOrdering] = useState(false);
  const [fillCount, setFillCount] = useState(0);
  const [writes] = useState(createProfileWrites);
  // The resume the editor's own first save created: the editor already holds its content (and
  // what was typed while it was being created), so it is not rebuilt from the stored copy.
  const [createdId, setCreatedId] = useState<RecordId | null>(null);
  const editorSection = useRef<HTMLElement>(null);
  const editorResume = current && (createdId === null || String(current.id) !== String(createdId)) ? String(current.id) : 'none';

  const openEditor = () => {
    void go('resume').then(() =>
      setTimeout(() => editorSection.current?.scrollIntoView({ behavior: 'smooth', block: 'start' }), EDITOR_SCROLL_DELAY_MS),
    );
  };

  const analyse = () => analyseResume({ current, askConfirm, openEditor, setBusy, showReport: setReport, reload, fail });

  return (
    <div className="resume-page">
      <SectionHeader
        title="我的简历"
        subtitle="上传现有文件或直接维护在线简历，仅保留最新一份"
        action={
          <button type="button" className="resume-link-button resume-order-link" onClick={() => setOrdering(true)}>
            人工优化简历
          </button>
        }
      />
      <div className="resume-top-row">
        <ResumeFilesPanel
          resume={current}
          busy={busy}
          setBusy={setBusy}
          reload={reload}
          fail={fail}
          replaceProfile={writes.replace}
          onProfileFilled={() => setFillCount((count) => count + 1)}
        />
        <section className="panel resume-services">
          <SectionHeader title="简历服务" subtitle="基于当前简历的真实 AI 服务" />
          <div className="resume-service-buttons">
            <button type="button" className="resume-service" disabled={busy} onClick={() => void analyse()}>
              <span className="resume-service-icon"><Sparkles size={18} aria-hidden="true" /></span>
              <span className="resume-service-text">
                <strong>{busy ? '正在分析…' : 'AI 分析简历'}</strong>
                <span>结构、关键词与优化建议</span>
              </span>
            </button>
            <button type="button" className="resume-service" onClick={() => void go('match')}>
              <span className="resume-service-icon"><ChartNoAxesCombined size={18} aria-hidden="true" /></span>
              <span className="resume-service-text">
                <strong>岗位匹配度分析</strong>
                <span>六维评估简历与岗位</span>
              </span>
            </button>
          </div>
        </section>
      </div>
      <section className="resume-editor-section" ref={editorSection}>
        <ResumeEditor
          key={`${editorResume}:${fillCount}`}
          resume={current}
          userMobile={userMobile}
          writes={writes}
          reload={reload}
          fail={fail}
          onCreated={setCreatedId}
        />
      </section>
      {busy && (
        <div className="resume-busy" role="status">
          <LoaderCircle size={16} className="spin" aria-hidden="true" />正在处理简历…
        </div>
      )}
      {report && <ReportDialog report={report} onClose={() => setReport(null)} />}
      {ordering && <OrderDialog userMobile={userMobile} fail={fail} onClose={() => setOrdering(false)} />}
    </div>
  );
}
