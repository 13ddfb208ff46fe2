import { afterEach, describe, expect, it, vi } from 'vitest';
import { act, renderHook } from '@testing-library/react';
import { post } from '../../service';
import type { ResumeProfile } from '../../service/records';
import { createProfileWrites } from '../profileWrites';
import { AUTOSAVE_DELAY_MS, useProfileSaving } from './useProfileSaving';

vi.mock('../../service', async (original) => ({
  ...(await original<typeof import('../../service')>()),
  post: vi.fn(),
}));

const profile = (name: string) => ({ basic_info: { name } }) as unknown as ResumeProfile;

function renderSaving() {
  return renderHook(({ value }) => useProfileSaving({
    resumeId: 7,
    profile: value,
    writes: createProfileWrites(),
    reload: async () => undefined,
    fail: () => undefined,
    onCreated: () => undefined,
  }), { initialProps: { value: profile('林') } });
}

describe('profile saving', () => {
  afterEach(() => {
    vi.useRealTimers();
    vi.mocked(post).mockReset();
  });

  it('a manual save takes the place of the autosave still waiting for the typing to stop', async () => {
    vi.useFakeTimers();
    vi.mocked(post).mockResolvedValue(null);
    const { result, rerender } = renderSaving();
    rerender({ value: profile('林远舟') });
    await act(async () => {
      await result.current.saveNow();
    });
    await act(async () => {
      await vi.advanceTimersByTimeAsync(AUTOSAVE_DELAY_MS * 2);
    });
    expect(vi.mocked(post).mock.calls).toEqual([['resumes/7/update-profile/', { parsed_data: profile('林远舟') }]]);
    expect(result.current.status).toMatch(/^手动保存成功 \d{2}:\d{2}$/);
  });
});
