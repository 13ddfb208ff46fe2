import type { JobRecord } from '../../contract/records/jobs';
import { jobLabel } from './jobSelection';

interface JobSelectProps {
  /** The name screen readers give the choice. */
  label: string;
  /** The empty choice stands for no selection; disabled once a job is chosen, as an empty selection takes the first job again. */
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
      <option value="" disabled={value !== ''}>{emptyText}</option>
      {jobs.map((job) => (
        <option key={String(job.id)} value={String(job.id)}>{optionText(job)}</option>
      ))}
    </select>
  );
}
