// The job the user last picked for a job-based feature. It lives in window-lifetime storage, so a
// restart forgets it; it is never cleared, a deleted job's id stays stored.
import type { JobRecord, RecordId } from '../../contract/records';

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

/**
 * The selection a page works with: an empty one takes the first job once the list has one; an id
 * that names no job of the list (a deleted job's) counts as none, so nothing is shown as chosen
 * that is not and any job can be picked.
 */
export function effectiveSelection(selection: string, jobs: readonly JobRecord[]): string {
  if (selection === '') return jobs.length > 0 ? String(jobs[0].id) : '';
  return jobs.some((job) => String(job.id) === selection) ? selection : '';
}
