import { useState } from 'react';
import { BriefcaseBusiness, Plus, Trash2 } from 'lucide-react';
import { EmptyState, SectionHeader } from '../shell/widgets';
import { askConfirm } from '../platform';
import { api, failureText } from '../service';
import type { JobRecord } from '../../contract/records/jobs';
import type { PageProps } from '../shell/pageTypes';
import { deleteQuestion } from './form';
import { JobCard } from './JobCard';
import { JobDetailDialog } from './JobDetailDialog';
import { JobEditorDialog } from './JobEditorDialog';
import { writeSelectedJob } from '../service/selectedJob';
import './jobs.css';

type EditorState = { open: false } | { open: true; job: JobRecord | null };

const QUICK_ACTIONS = [
  { label: '岗位匹配度分析', page: 'match' },
  { label: '生成面试题', page: 'questions' },
  { label: '模拟面试', page: 'interview' },
  { label: '智能回答', page: 'smartAnswer' },
] as const;

export function JobsPage({ jobs, reload, fail, go }: PageProps) {
  const [editor, setEditor] = useState<EditorState>({ open: false });
  const [detail, setDetail] = useState<JobRecord | null>(null);

  const openNew = () => setEditor({ open: true, job: null });

  async function remove(job: JobRecord) {
    if (!(await askConfirm(deleteQuestion(job)))) return;
    try {
      await api('DELETE jobs/:id/', { params: { id: job.id } });
      await reload();
    } catch (error) {
      fail(failureText(error));
    }
  }

  return (
    <div className="jobs-page">
      <SectionHeader
        title="我的目标岗位"
        subtitle="岗位将用于 AI 分析、题目生成和模拟面试"
        action={
          <button type="button" className="btn btn-primary" onClick={openNew}>
            <Plus size={16} aria-hidden="true" />
            新建目标岗位
          </button>
        }
      />
      {jobs.length === 0 ? (
        <div className="panel">
          <EmptyState
            icon={<BriefcaseBusiness size={26} />}
            title="创建第一个目标岗位"
            text="粘贴真实 JD 后由 AI 拆解职责与技能"
            action={
              <button type="button" className="btn btn-primary" onClick={openNew}>
                新建岗位
              </button>
            }
          />
        </div>
      ) : (
        <ul className="job-rows">
          {jobs.map((job) => (
            <li key={String(job.id)} className="job-row">
              <JobCard job={job} onOpen={() => setDetail(job)} />
              <div className="job-row-actions">
                {QUICK_ACTIONS.map((action) => (
                  <button
                    key={action.page}
                    type="button"
                    className="btn btn-secondary job-quick-action"
                    onClick={() => {
                      writeSelectedJob(job.id);
                      void go(action.page);
                    }}
                  >
                    {action.label}
                  </button>
                ))}
                <button type="button" className="icon-button job-delete" aria-label="删除" onClick={() => remove(job)}>
                  <Trash2 size={17} />
                </button>
              </div>
            </li>
          ))}
        </ul>
      )}
      {detail ? (
        <JobDetailDialog
          job={detail}
          onClose={() => setDetail(null)}
          onEdit={() => {
            setDetail(null);
            setEditor({ open: true, job: detail });
          }}
        />
      ) : null}
      {editor.open ? (
        <JobEditorDialog job={editor.job} onSaved={() => void reload()} onClose={() => setEditor({ open: false })} />
      ) : null}
    </div>
  );
}
