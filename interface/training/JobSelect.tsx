import type { JobRecord } from '../service/records';
import { jobLabel } from './job-selection';

interface JobSelectProps {
  /** The name screen readers give the choice. */
  label: string;
  /** The empty choice: selectable only while the user has no job, since a job is re-selected otherwise. */
  emptyText: string;
  jobs: readonly JobRecord[];
  value: string;
  onChange: (id: string) => void;
  optionText?: (job: JobRecord) => string;
}

/** A training page's choice of target job. */
export function JobSelect({ label, emptyText, jobs, value, onChange, optionText = jobLabel }: JobSelectProps) {
  return (
    <select className="input training-select" aria-label={label} value={value} onChange={(event) => onChange(event.target.value)}>
      <option value="" disabled={jobs.length > 0}>{emptyText}</option>
      {jobs.map((job) => (
        <option key={String(job.id)} value={String(job.id)}>{optionText(job)}</option>
      ))}
    </select>
  );
}
