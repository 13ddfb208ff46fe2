import { useId, useState, type FormEvent } from 'react';
import { Sparkles } from 'lucide-react';
import { Modal, SelectField, TextField } from '../shell/widgets';
import { showMessage } from '../platform';
import { api, failureText } from '../service';
import type { JobRecord } from '../../contract/records/jobs';
import {
  emptyJobForm,
  hasErrors,
  JD_NEEDED_FOR_RECOGNITION,
  jobFormFrom,
  mergeRecognition,
  validateJobForm,
  type JobForm,
  type JobFormErrors,
} from './form';
import { EXPERIENCE_OPTIONS, EXPERIENCE_PLACEHOLDER, SALARY_OPTIONS, SALARY_PLACEHOLDER } from '../../contract/options';

export interface JobEditorDialogProps {
  /** The job to edit, or null for a new one. */
  job: JobRecord | null;
  onSaved: () => void;
  onClose: () => void;
}

export function JobEditorDialog({ job, onSaved, onClose }: JobEditorDialogProps) {
  const [form, setForm] = useState<JobForm>(() => (job ? jobFormFrom(job) : emptyJobForm()));
  const [errors, setErrors] = useState<JobFormErrors>({});
  const [busy, setBusy] = useState(false);
  const id = useId();

  const set = (field: keyof JobForm) => (value: string) => setForm((current) => ({ ...current, [field]: value }));

  async function submit(event: FormEvent) {
    event.preventDefault();
    const found = validateJobForm(form);
    setErrors(found);
    if (hasErrors(found)) return;
    setBusy(true);
    try {
      if (job) await api('PATCH jobs/:id/', { params: { id: job.id }, body: { ...form } });
      else await api('POST jobs/', { body: { ...form, source: 'paste' } });
      onClose();
      onSaved();
    } catch (error) {
      await showMessage(failureText(error));
    } finally {
      setBusy(false);
    }
  }

  async function recognise() {
    if (!form.jd_text.trim()) {
      setErrors({ jd_text: JD_NEEDED_FOR_RECOGNITION });
      return;
    }
    setBusy(true);
    try {
      const answer = await api('POST jobs/recognize-jd/', { body: { text: form.jd_text } });
      setForm((current) => mergeRecognition(current, answer));
      setErrors({});
    } catch (error) {
      await showMessage(failureText(error));
    } finally {
      setBusy(false);
    }
  }

  const fieldId = (field: keyof JobForm) => `${id}-${field}`;
  const errorLine = (field: 'title' | 'jd_text') =>
    errors[field] ? (
      <p className="error-line job-field-error" id={`${fieldId(field)}-error`}>
        {errors[field]}
      </p>
    ) : null;
  const errorProps = (field: 'title' | 'jd_text') =>
    errors[field] ? { 'aria-invalid': true, 'aria-describedby': `${fieldId(field)}-error` } : {};

  return (
    <Modal title={job ? '编辑目标岗位' : '新建目标岗位'} onClose={onClose} className="job-editor-dialog">
      <form className="job-editor" noValidate onSubmit={submit}>
        <div className="job-field job-field-wide">
          <label className="field-label" htmlFor={fieldId('title')}>
            岗位名称 <span className="required">*</span>
          </label>
          <input
            id={fieldId('title')}
            className={errors.title ? 'input invalid' : 'input'}
            placeholder="例如：高级产品经理"
            value={form.title}
            onChange={(event) => set('title')(event.target.value)}
            {...errorProps('title')}
          />
          {errorLine('title')}
        </div>
        <TextField label="公司名称" value={form.company} onChange={set('company')} />
        <TextField label="学历要求" placeholder="例如：本科及以上" value={form.education} onChange={set('education')} />
        <SelectField label="薪资范围" placeholder={SALARY_PLACEHOLDER} options={SALARY_OPTIONS} value={form.salary} onChange={set('salary')} offerOtherValue={false} />
        <SelectField label="经验要求" placeholder={EXPERIENCE_PLACEHOLDER} options={EXPERIENCE_OPTIONS} value={form.experience} onChange={set('experience')} offerOtherValue={false} />
        <div className="job-field job-field-wide">
          <label className="field-label" htmlFor={fieldId('jd_text')}>
            完整岗位 JD <span className="required">*</span>
          </label>
          <textarea
            id={fieldId('jd_text')}
            className={errors.jd_text ? 'input invalid' : 'input'}
            rows={10}
            placeholder="粘贴岗位职责、任职要求、技能要求等完整 JD 内容…"
            value={form.jd_text}
            onChange={(event) => set('jd_text')(event.target.value)}
            {...errorProps('jd_text')}
          />
          {errorLine('jd_text')}
        </div>
        <div className="job-editor-actions">
          <button type="button" className="btn btn-secondary" disabled={busy} onClick={recognise}>
            <Sparkles size={15} aria-hidden="true" />
            AI 智能整理
          </button>
          <span className="job-editor-spacer" />
          <button type="button" className="btn btn-secondary job-cancel" onClick={onClose}>
            取消
          </button>
          <button type="submit" className="btn btn-primary" disabled={busy}>
            {busy ? '处理中…' : '保存岗位'}
          </button>
        </div>
      </form>
    </Modal>
  );
}
