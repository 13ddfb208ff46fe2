import { beforeEach, describe, expect, it } from 'vitest';
import type { JobRecord } from '../../contract/records/jobs';
import { effectiveSelection, initialJobSelection, readSelectedJob, SELECTED_JOB_KEY, writeSelectedJob } from './selectedJob';

const jobs = [{ id: 11, title: 'A', jd_text: 'x' }, { id: 'b', title: 'B', jd_text: 'y' }] as JobRecord[];

describe('selected-job preference', () => {
  beforeEach(() => sessionStorage.clear());

  it('stores the id as text in window-lifetime storage', () => {
    writeSelectedJob(42);
    expect(sessionStorage.getItem(SELECTED_JOB_KEY)).toBe('42');
    expect(localStorage.getItem(SELECTED_JOB_KEY)).toBeNull();
    expect(readSelectedJob()).toBe('42');
  });

  it.each([
    ['stored value wins, even for a deleted job', 'gone', jobs, 'gone'],
    ['first job without a stored value', null, jobs, '11'],
    ['empty without jobs', null, [], ''],
  ])('%s', (_case, stored, list, expected) => {
    if (stored !== null) writeSelectedJob(stored);
    expect(initialJobSelection(list as JobRecord[])).toBe(expected);
  });

  it.each([
    ['empty without jobs', '', [], ''],
    ['empty takes the first job', '', jobs, '11'],
    ['a job of the list', 'b', jobs, 'b'],
    ['a deleted job counts as none', 'gone', jobs, ''],
    ['a deleted job, one job left', 'gone', [jobs[1]], ''],
    ['a stored job before the list arrives', 'b', [], ''],
  ])('effective selection: %s', (_case, selection, list, expected) => {
    expect(effectiveSelection(selection, list as JobRecord[])).toBe(expected);
  });
});
