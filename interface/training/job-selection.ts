import { useEffect, useState } from 'react';
import { fillEmptySelection, initialJobSelection } from '../jobs/selectedJob';
import type { JobRecord } from '../service/records';

/**
 * A page's own job selection: starts from the selected-job preference and takes the first job
 * whenever it is empty while jobs exist (also when the list arrives after the page opened).
 */
export function useJobSelection(jobs: readonly JobRecord[]): [string, (id: string) => void] {
  const [selection, setSelection] = useState(() => initialJobSelection(jobs));
  const shown = fillEmptySelection(selection, jobs);
  useEffect(() => {
    if (shown !== selection) setSelection(shown);
  }, [shown, selection]);
  return [shown, setSelection];
}

export function jobLabel(job: JobRecord): string {
  return `${job.title} · ${job.company ?? ''}`;
}
