import { useEffect, useState } from 'react';
import { effectiveSelection, initialJobSelection } from '../service/selectedJob';
import type { JobRecord } from '../../contract/records/jobs';

/**
 * A page's own job selection: starts from the selected-job preference and takes the first job
 * whenever it is empty while jobs exist (also when the list arrives after the page opened). A
 * stored id of a job that is gone shows as no selection until the user picks one.
 */
export function useJobSelection(jobs: readonly JobRecord[]): [string, (id: string) => void] {
  const [selection, setSelection] = useState(() => initialJobSelection(jobs));
  const shown = effectiveSelection(selection, jobs);
  const filled = selection === '' && shown !== '';
  useEffect(() => {
    if (filled) setSelection(shown);
  }, [filled, shown]);
  return [shown, setSelection];
}

export function jobLabel(job: JobRecord): string {
  return `${job.title} · ${job.company ?? ''}`;
}
