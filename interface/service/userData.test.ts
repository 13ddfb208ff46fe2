import { afterEach, describe, expect, it, vi } from 'vitest';
import { clearUserData, onRecordsListed, onUserDataCleared, recordsListed } from './userData';

const registered: Array<() => void> = [];
afterEach(() => registered.splice(0).forEach((off) => off()));

describe('per-user local data', () => {
  it('tells every registered clean-up how the user leaves, until it is taken back', () => {
    const interview = vi.fn();
    const training = vi.fn();
    registered.push(onUserDataCleared(interview));
    const offTraining = onUserDataCleared(training);

    clearUserData('account-deleted');
    expect(interview).toHaveBeenCalledWith('account-deleted');
    expect(training).toHaveBeenCalledWith('account-deleted');

    offTraining();
    clearUserData('signed-out');
    expect(interview).toHaveBeenLastCalledWith('signed-out');
    expect(training).toHaveBeenCalledTimes(1);
  });

  it('hands a listed list to the keepers of that list alone', () => {
    const questions = vi.fn();
    const jobs = vi.fn();
    registered.push(onRecordsListed('questions', questions), onRecordsListed('jobs', jobs));

    recordsListed('questions', ['q-1', 2]);
    expect(questions).toHaveBeenCalledExactlyOnceWith(['q-1', 2]);
    expect(jobs).not.toHaveBeenCalled();
  });
});
