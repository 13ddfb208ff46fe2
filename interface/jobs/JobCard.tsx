import { BriefcaseBusiness, ChevronRight } from 'lucide-react';
import type { JobRecord } from '../../contract/records/jobs';
import { companyText, jobTags } from './form';
import './jobs.css';

export interface JobCardProps {
  job: JobRecord;
  onOpen: () => void;
}

/** A job at a glance; what a click does is up to the view that shows it. */
export function JobCard({ job, onOpen }: JobCardProps) {
  const tags = jobTags(job);
  return (
    <button type="button" className="job-card" onClick={onOpen}>
      <span className="job-card-icon" aria-hidden="true">
        <BriefcaseBusiness size={20} />
      </span>
      <span className="job-card-main">
        <span className="job-card-title">{job.title}</span>
        <span className="job-card-company">{companyText(job)}</span>
        {tags.length > 0 ? (
          <span className="job-card-tags">
            {tags.map((tag, index) => (
              <span key={index} className="tag">
                {tag}
              </span>
            ))}
          </span>
        ) : null}
      </span>
      <ChevronRight className="job-card-chevron" size={18} aria-hidden="true" />
    </button>
  );
}
