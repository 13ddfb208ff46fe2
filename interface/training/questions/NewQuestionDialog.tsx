import { useState } from 'react';
import { api, failureText } from '../../service';
import type { JobRecord, QuestionCategory, QuestionCreateBody } from '../../../contract/records';
import { Modal } from '../../shell/widgets';
import { IMPORTANCE_OPTIONS, QUESTION_CATEGORIES } from './questionKinds';

interface NewQuestionDialogProps {
  jobs: readonly JobRecord[];
  initialJob: string;
  onClose: () => void;
  reload: () => Promise<void>;
}

export function NewQuestionDialog({ jobs, initialJob, onClose, reload }: NewQuestionDialogProps) {
  const [job, setJob] = useState(initialJob);
  const [category, setCategory] = useState<QuestionCategory>('predicted');
  const [importance, setImportance] = useState(1);
  const [content, setContent] = useState('');
  const [guide, setGuide] = useState('');
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState('');

  async function save() {
    if (content.trim() === '') {
      setError('请填写面试题目');
      return;
    }
    setError('');
    setSaving(true);
    const body: QuestionCreateBody = {
      job: job === '' ? null : (jobs.find((item) => String(item.id) === job)?.id ?? job),
      category,
      importance,
      content: content.trim(),
      answer_guide: guide.trim(),
    };
    try {
      await api('POST questions/', { body });
      onClose();
      await reload();
    } catch (failure) {
      setError(failureText(failure));
    } finally {
      setSaving(false);
    }
  }

  return (
    <Modal title="新建面试题" onClose={onClose} className="question-new-dialog" error={error}>
      <div className="question-form">
        <label className="question-field">
          <span className="field-label">所属岗位</span>
          <select className="input" value={job} onChange={(event) => setJob(event.target.value)}>
            <option value="">通用题目</option>
            {jobs.map((item) => (
              <option key={String(item.id)} value={String(item.id)}>{item.title}</option>
            ))}
          </select>
        </label>
        <label className="question-field">
          <span className="field-label">题目类型</span>
          <select className="input" value={category} onChange={(event) => setCategory(event.target.value as QuestionCategory)}>
            {QUESTION_CATEGORIES.map((item) => (
              <option key={item.value} value={item.value}>{item.label}</option>
            ))}
          </select>
        </label>
        <label className="question-field">
          <span className="field-label">重要程度</span>
          <select className="input" value={importance} onChange={(event) => setImportance(Number(event.target.value))}>
            {IMPORTANCE_OPTIONS.map((item) => (
              <option key={item.value} value={item.value}>{item.label}</option>
            ))}
          </select>
        </label>
        <label className="question-field question-field-wide">
          <span className="field-label">题目内容</span>
          <textarea className="input" rows={4} placeholder="请输入你想练习的面试题" value={content} onChange={(event) => setContent(event.target.value)} />
        </label>
        <label className="question-field question-field-wide">
          <span className="field-label">参考思路（选填）</span>
          <textarea className="input" rows={5} placeholder="可以填写考察点、回答结构或自己的笔记" value={guide} onChange={(event) => setGuide(event.target.value)} />
        </label>
      </div>
      <div className="training-dialog-buttons">
        <button type="button" className="btn btn-secondary" onClick={onClose}>取消</button>
        <button type="button" className="btn btn-primary" disabled={saving} onClick={() => void save()}>
          {saving ? '保存中…' : '保存题目'}
        </button>
      </div>
    </Modal>
  );
}
