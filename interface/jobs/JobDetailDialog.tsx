import { Pencil } from 'lucide-react';
import { BulletList, DetailSection, Modal } from '../shell/widgets';
import type { JobRecord } from '../../contract/records/jobs';
import { jobDetailLine } from './form';

export interface JobDetailDialogProps {
  job: JobRecord;
  onEdit: () => void;
  onClose: () => void;
}

export function JobDetailDialog({ job, onEdit, onClose }: JobDetailDialogProps) {
  return (
    <Modal title="岗位详情" onClose={onClose} className="job-detail-dialog">
      <div className="job-detail-head">
        <div className="job-detail-heading">
          <h3 className="job-detail-title">{job.title}</h3>
          <p className="job-detail-line">{jobDetailLine(job)}</p>
        </div>
        <button type="button" className="btn btn-secondary" onClick={onEdit}>
          <Pencil size={15} aria-hidden="true" />
          编辑
        </button>
      </div>
      {job.ai_description ? (
        <DetailSection title="岗位描述">
          <p className="job-detail-text">{job.ai_description}</p>
        </DetailSection>
      ) : null}
      <DetailSection title="岗位职责">
        <BulletList items={job.responsibilities} />
      </DetailSection>
      <DetailSection title="任职要求">
        <BulletList items={job.requirements} />
      </DetailSection>
      <DetailSection title="技能关键词">
        <div className="job-skill-tags">
          {(job.skills ?? []).map((skill, index) => (
            <span key={index} className="tag job-skill-tag">
              {skill}
            </span>
          ))}
        </div>
      </DetailSection>
      <details className="job-detail-jd">
        <summary>展开完整 JD</summary>
        <pre className="job-detail-jd-text">{job.jd_text}</pre>
      </details>
    </Modal>
  );
}
