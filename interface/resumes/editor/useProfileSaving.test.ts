import { afterEach, describe, expect, it, vi } from 'vitest';
import { act, renderHook } from '@testing-library/react';
import { request, SessionStore } from '../../service';
import { tokenExpiringIn } from '../../testing/tokens';
import type { EndpointKey } from '../../../contract/endpoints';
import type { ResumeProfile } from '../../../contract/records/resumes';
import { createProfileWrites } from '../profileWrites';
import { PLAIN_LIMIT_MS } from '../../service/timeLimits';
import { AUTOSAVE_DELAY_MS, useProfileSaving } from './useProfileSaving';

// The saving's calls reach `post` by path and body: recorded, and sent for real only where a test says so.
const post = vi.hoisted(() => vi.fn());
vi.mock('../../service', async (original) => {
  const { pathOf } = await import('../../../contract/endpoints');
  const api = (key: EndpointKey, options: { params?: Record<string, string | number>; body?: unknown }) => post(pathOf(key, (options.params ?? {}) as never), options.body);
  return { ...(await original<typeof import('../../service')>()), api };
});

const profile = (name: string) => ({ basic_info: { name } }) as unknown as ResumeProfile;

function renderSaving(fail: (message: string) => void = () => undefined) {
  return renderHook(({ value }) => useProfileSaving({
    resumeId: 7,
    profile: value,
    writes: createProfileWrites(),
    reload: async () => undefined,
    fail,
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

describe('a save the service never answers', () => {
  /** The first save is accepted and never answered; every later one is stored. Answers the names sent. */
  function firstSaveHangs(): string[] {
    const sent: string[] = [];
    vi.stubGlobal(
      'fetch',
      vi.fn(async (_url: string, init: RequestInit) => {
        sent.push((JSON.parse(String(init.body)) as { parsed_data: { basic_info: { name: string } } }).parsed_data.basic_info.name);
        if (sent.length === 1) return new Promise<never>(() => undefined);
        return new Response(JSON.stringify({ code: 2000, msg: 'ok', data: null }));
      }),
    );
    return sent;
  }

  afterEach(() => {
    vi.useRealTimers();
    vi.unstubAllGlobals();
    vi.mocked(post).mockReset();
    localStorage.clear();
  });

  async function passing(ms: number) {
    await act(async () => {
      await vi.advanceTimersByTimeAsync(ms);
    });
  }

  async function withRealRequests() {
    vi.useFakeTimers();
    SessionStore.save({ access: tokenExpiringIn(3600) });
    vi.mocked(post).mockImplementation((path: string, body: unknown) => request(path, { method: 'POST', body }));
  }

  it('times out, shows the edit unsaved, and the next manual save stores it', async () => {
    await withRealRequests();
    const sent = firstSaveHangs();
    const fail = vi.fn();
    const { result, rerender } = renderSaving(fail);
    rerender({ value: profile('林远舟') });
    await passing(AUTOSAVE_DELAY_MS);
    expect(result.current.status).toBe('正在保存…');
    await passing(PLAIN_LIMIT_MS - 1);
    expect(result.current.status).toBe('正在保存…');
    await passing(1);
    expect(result.current.status).toBe('保存失败');
    expect(fail).toHaveBeenCalledWith('服务响应超时，请稍后重试');

    await act(async () => {
      await result.current.saveNow();
    });
    expect(sent).toEqual(['林远舟', '林远舟']);
    expect(result.current.status).toMatch(/^手动保存成功 \d{2}:\d{2}$/);
    expect(result.current.manualSaving).toBe(false);
  });

  it('holds later edits only until it times out; the newest is then saved', async () => {
    await withRealRequests();
    const sent = firstSaveHangs();
    const { result, rerender } = renderSaving();
    rerender({ value: profile('林远') });
    await passing(AUTOSAVE_DELAY_MS);
    rerender({ value: profile('林远舟') });
    await passing(AUTOSAVE_DELAY_MS);
    expect(sent).toEqual(['林远']);
    await passing(PLAIN_LIMIT_MS);
    expect(sent).toEqual(['林远', '林远舟']);
    expect(result.current.status).toMatch(/^已自动保存 \d{2}:\d{2}$/);
  });
});
