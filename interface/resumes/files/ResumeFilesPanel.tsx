import { useRef, useState, type ChangeEvent } from 'react';
import { Eye, FileText, Sparkles, Upload } from 'lucide-react';
import { failureText } from '../../service';
import type { ResumeRecord, StoredProfile } from '../../../contract/records/resumes';
import { resumeStatusText } from './address';
import { parseAndFill, type ReplaceProfile } from './parseAndFill';
import { ResumePreviewDialog } from './ResumePreviewDialog';
import { uploadResume } from './upload';
import './files.css';

export const RESUME_FILE_ACCEPT = '.pdf,.png,.jpg,application/pdf,image/png,image/jpeg';

export interface ResumeFilesPanelProps {
  /** The current resume (the list's first), or null. */
  resume: ResumeRecord | null;
  /** The resume page's single busy flag, shared with the AI analysis. */
  busy: boolean;
  setBusy: (busy: boolean) => void;
  reload: () => Promise<void>;
  fail: (message: string) => void;
  /** Stores the filled profile in turn with the online editor's saves. */
  replaceProfile: ReplaceProfile;
  /** Called after a successful parse-and-fill, once the lists were reloaded. */
  onProfileFilled: (profile: StoredProfile) => void;
}

export function ResumeFilesPanel({ resume, busy, setBusy, reload, fail, replaceProfile, onProfileFilled }: ResumeFilesPanelProps) {
  const picker = useRef<HTMLInputElement>(null);
  const [previewing, setPreviewing] = useState(false);

  async function upload(event: ChangeEvent<HTMLInputElement>) {
    const input = event.currentTarget;
    const file = input.files?.[0];
    if (!file) return;
    setBusy(true);
    try {
      await uploadResume(file);
      await reload();
    } catch (error) {
      fail(failureText(error));
    } finally {
      input.value = '';
      setBusy(false);
    }
  }

  async function fill(current: ResumeRecord) {
    setBusy(true);
    try {
      const profile = await parseAndFill(current, replaceProfile);
      await reload();
      onProfileFilled(profile);
    } catch (error) {
      fail(failureText(error));
    } finally {
      setBusy(false);
    }
  }

  return (
    <section className="panel resume-files-panel" aria-label="简历文件">
      <div className="resume-files-head">
        <span className="resume-files-icon" aria-hidden="true">
          <FileText size={24} />
        </span>
        <div className="resume-files-text">
          {resume ? (
            <>
              <h3 className="resume-files-name">{resume.name ?? ''}</h3>
              <p className="resume-files-line">解析状态：{resumeStatusText(resume.status)}</p>
            </>
          ) : (
            <>
              <h3 className="resume-files-name">现有简历文件</h3>
              <p className="resume-files-line">支持 PDF、PNG、JPG，最大 20MB</p>
            </>
          )}
        </div>
      </div>
      <div className="resume-files-actions">
        {resume ? (
          <button type="button" className="btn btn-secondary" disabled={!resume.file_url} onClick={() => setPreviewing(true)}>
            <Eye size={15} aria-hidden="true" />
            预览
          </button>
        ) : null}
        {resume && resume.status === 'uploaded' ? (
          <button type="button" className="btn btn-primary" disabled={busy} onClick={() => fill(resume)}>
            <Sparkles size={15} aria-hidden="true" />
            解析并填充
          </button>
        ) : null}
        <button type="button" className="btn btn-secondary" onClick={() => picker.current?.click()}>
          <Upload size={15} aria-hidden="true" />
          {resume ? '替换文件' : '上传文件'}
        </button>
        <input
          ref={picker}
          className="resume-files-picker"
          type="file"
          accept={RESUME_FILE_ACCEPT}
          aria-label="选择简历文件"
          onChange={upload}
          hidden
        />
      </div>
      {previewing && resume && resume.file_url ? (
        <ResumePreviewDialog resume={resume} onClose={() => setPreviewing(false)} />
      ) : null}
    </section>
  );
}
