// The job the user last picked for a job-based feature. It lives in window-lifetime storage, so a
// restart forgets it; it is never validated, a deleted job's id is still offered.
import type { JobRecord, RecordId } from '../service/records';

export const SELECTED_JOB_KEY = 'qurel.selectedJob';

export function readSelectedJob(): string {
  return sessionStorage.getItem(SELECTED_JOB_KEY) ?? '';
}

export function writeSelectedJob(id: RecordId): void {
  sessionStorage.setItem(SELECTED_JOB_KEY, String(id));
}

/** Initial selection of a job-based page: the stored id, else the first job's, else empty. */
export function initialJobSelection(jobs: readonly JobRecord[]): string {
  const stored = readSelectedJob();
  if (stored) return stored;
  return jobs.length > 0 ? String(jobs[0].id) : '';
}

/** A page whose selection is empty takes the first job once the list has one. */
export function fillEmptySelection(selection: string, jobs: readonly JobRecord[]): string {
  if (selection || jobs.length === 0) return selection;
  return String(jobs[0].id);
}
