import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, fireEvent, render, renderHook, screen, waitFor } from '@testing-library/react';
import { SessionStore, emitAppEvent, writePreference } from '../../service';
import { tokenExpiringIn } from '../../testing/tokens';
import { askConfirm, closeWindow, isHosted, onCloseRequested, type CloseRequestHandler } from '../../platform';
import { MainLayout } from './MainLayout';
import { useBanner } from './MessageBanner';
import { useSharedLists } from './useSharedLists';

vi.mock('../../platform', () => ({
  askConfirm: vi.fn(async () => true),
  showMessage: vi.fn(async () => undefined),
  isHosted: vi.fn(() => false),
  startWindowDrag: vi.fn(async () => undefined),
  onCloseRequested: vi.fn(async () => () => undefined),
  closeWindow: vi.fn(async () => undefined),
}));

// Pages are not under test here: each shows its id, and "match" fails to draw.
vi.mock('../pageTable', async (original) => {
  const actual = await original<typeof import('../pageTable')>();
  const pages = Object.fromEntries(
    Object.entries(actual.PAGES).map(([id, entry]) => [
      id,
      {
        ...entry,
        render: () => {
          if (id === 'match') throw new Error('坏掉的页面');
          return <div data-testid="page">{id}</div>;
        },
      },
    ]),
  );
  return { ...actual, PAGES: pages, pageEntry: (id: string) => pages[id] ?? pages.profile };
});

/** An answer, or `silent` for a service that accepted the request and never answers it. */
type Route = (method: string, path: string, body: unknown) => { status?: number; body?: unknown; silent?: boolean } | undefined;

let calls: { method: string; path: string; body: unknown }[] = [];
let route: Route = () => undefined;
const lists: Record<string, unknown[]> = {};

function serve() {
  vi.stubGlobal(
    'fetch',
    vi.fn(async (url: string, init: RequestInit) => {
      const path = url.replace(/^https?:\/\/[^/]+\/api\/app\//, '');
      const method = init.method ?? 'GET';
      const body = typeof init.body === 'string' ? JSON.parse(init.body) : init.body;
      calls.push({ method, path, body });
      const answer = route(method, path, body) ?? { body: { code: 2000, msg: 'ok', data: lists[path] ?? [] } };
      if (answer.silent) return new Promise<never>(() => undefined);
      return new Response(JSON.stringify(answer.body), { status: answer.status ?? 200 });
    }),
  );
}

const title = () => document.querySelector('.top-bar-title h1')?.textContent;
const sidebar = (label: string) => screen.getByRole('button', { name: label });

async function startSignedIn() {
  SessionStore.save({ access: tokenExpiringIn(3600), mobile: '13800000000' });
  render(<MainLayout />);
  await screen.findByTestId('page');
  await waitFor(() => expect(calls.filter((c) => c.method === 'GET')).toHaveLength(7));
}

beforeEach(() => {
  calls = [];
  route = () => undefined;
  for (const key of Object.keys(lists)) delete lists[key];
  vi.mocked(askConfirm).mockReset().mockResolvedValue(true);
  serve();
});

afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
  vi.useRealTimers();
  localStorage.clear();
});

describe('start', () => {
  it('a stored token expiring in 5 s shows the login window without any call', () => {
    SessionStore.save({ access: tokenExpiringIn(5) });
    render(<MainLayout />);
    expect(screen.getByRole('button', { name: '手机号登录' })).toBeInTheDocument();
    expect(calls).toHaveLength(0);
  });

  it('a valid token loads the shared lists with the review plan and shows home', async () => {
    await startSignedIn();
    expect(calls.map((c) => c.path).sort()).toEqual(['analyses/', 'interviews/', 'jobs/', 'notices/', 'questions/', 'resumes/', 'review-plan/']);
    expect(screen.getByTestId('page')).toHaveTextContent('home');
    expect(title()).toBe('首页');
  });

  it('qurel:auth-expired shows the login window', async () => {
    await startSignedIn();
    act(() => {
      SessionStore.clear();
      emitAppEvent('qurel:auth-expired');
    });
    expect(screen.getByRole('button', { name: '手机号登录' })).toBeInTheDocument();
  });
});

describe('guarded navigation and forced end', () => {
  it('without an interview switches at once', async () => {
    await startSignedIn();
    fireEvent.click(sidebar('岗位管理'));
    await waitFor(() => expect(title()).toBe('岗位管理'));
    expect(askConfirm).not.toHaveBeenCalled();
  });

  it('the entry of the current page does nothing, even with an interview active', async () => {
    await startSignedIn();
    act(() => emitAppEvent('qurel:interview-active', { id: '7' }));
    fireEvent.click(sidebar('首页'));
    await Promise.resolve();
    expect(askConfirm).not.toHaveBeenCalled();
    expect(calls.some((c) => c.method === 'POST')).toBe(false);
  });

  it('Cancel leaves the page and the interview untouched', async () => {
    await startSignedIn();
    act(() => emitAppEvent('qurel:interview-active', { id: '7' }));
    vi.mocked(askConfirm).mockResolvedValue(false);
    fireEvent.click(sidebar('岗位管理'));
    await waitFor(() =>
      expect(askConfirm).toHaveBeenCalledWith('模拟面试正在进行中。切换页面将结束本次面试并生成复盘，是否继续？'),
    );
    expect(title()).toBe('首页');
    expect(calls.some((c) => c.method === 'POST')).toBe(false);
  });

  it('OK finishes with an empty body, reloads, raises the event, then switches', async () => {
    await startSignedIn();
    const ended = vi.fn();
    window.addEventListener('qurel:interview-force-ended', ended);
    act(() => emitAppEvent('qurel:interview-active', { id: '7' }));
    fireEvent.click(sidebar('岗位管理'));
    await waitFor(() => expect(title()).toBe('岗位管理'));
    window.removeEventListener('qurel:interview-force-ended', ended);
    const finishAt = calls.findIndex((c) => c.method === 'POST');
    expect(calls[finishAt]).toEqual({ method: 'POST', path: 'interviews/7/finish/', body: {} });
    expect(calls.slice(finishAt + 1).filter((c) => c.method === 'GET')).toHaveLength(7);
    expect(ended).toHaveBeenCalledTimes(1);
    // The interview is over: the next switch asks nothing.
    fireEvent.click(sidebar('首页'));
    await waitFor(() => expect(title()).toBe('首页'));
    expect(askConfirm).toHaveBeenCalledTimes(1);
  });

  it('a failed forced end keeps the page and shows the reason', async () => {
    await startSignedIn();
    route = (method) => (method === 'POST' ? { status: 500, body: { code: 5000, msg: '服务繁忙' } } : undefined);
    act(() => emitAppEvent('qurel:interview-active', { id: '7' }));
    fireEvent.click(sidebar('岗位管理'));
    expect(await screen.findByText('结束面试失败：服务繁忙')).toBeInTheDocument();
    expect(title()).toBe('首页');
    // Still active: asking again.
    fireEvent.click(sidebar('岗位管理'));
    await waitFor(() => expect(askConfirm).toHaveBeenCalledTimes(2));
  });

  it('a forced end that finds the interview gone lets the switch through and forgets it', async () => {
    await startSignedIn();
    route = (method) => (method === 'POST' ? { status: 404, body: { code: 4004, msg: '面试记录不存在' } } : undefined);
    const ended = vi.fn();
    window.addEventListener('qurel:interview-force-ended', ended);
    act(() => emitAppEvent('qurel:interview-active', { id: '7' }));
    fireEvent.click(sidebar('岗位管理'));
    await waitFor(() => expect(title()).toBe('岗位管理'));
    window.removeEventListener('qurel:interview-force-ended', ended);
    expect(ended).toHaveBeenCalledTimes(1);
    expect(screen.queryByText(/结束面试失败/)).toBeNull();
    fireEvent.click(sidebar('首页'));
    await waitFor(() => expect(title()).toBe('首页'));
    expect(askConfirm).toHaveBeenCalledTimes(1);
  });

  it('an expired sign-in forgets the running interview: the next user is never asked about it', async () => {
    await startSignedIn();
    act(() => emitAppEvent('qurel:interview-active', { id: '7' }));
    act(() => {
      SessionStore.clear();
      emitAppEvent('qurel:auth-expired');
    });
    route = (_method, path) =>
      path === 'phone_login/' ? { body: { code: 2000, data: { token: { access: tokenExpiringIn(3600) }, mobile: '13900000000' } } } : undefined;
    fireEvent.change(screen.getByPlaceholderText('请输入手机号'), { target: { value: '13900000000' } });
    fireEvent.change(screen.getByPlaceholderText('6 位验证码'), { target: { value: '123456' } });
    fireEvent.click(screen.getByRole('checkbox'));
    fireEvent.click(screen.getByRole('button', { name: '手机号登录' }));
    await screen.findByTestId('page');

    fireEvent.click(sidebar('岗位管理'));
    await waitFor(() => expect(title()).toBe('岗位管理'));
    fireEvent.click(sidebar('退出登录'));
    await screen.findByRole('button', { name: '手机号登录' });
    expect(askConfirm).not.toHaveBeenCalled();
    expect(calls.some((c) => c.path.includes('finish'))).toBe(false);
  });

  it('sign-out with an interview asks, ends it, then clears the sign-in', async () => {
    await startSignedIn();
    act(() => emitAppEvent('qurel:interview-active', { id: '9' }));
    fireEvent.click(sidebar('退出登录'));
    expect(await screen.findByRole('button', { name: '手机号登录' })).toBeInTheDocument();
    expect(askConfirm).toHaveBeenCalledWith('退出登录将结束当前模拟面试，是否继续？');
    expect(calls.some((c) => c.path === 'interviews/9/finish/')).toBe(true);
    expect(SessionStore.token()).toBe('');
  });

  it('the interview view hears that its interview is ending before the finish is sent', async () => {
    await startSignedIn();
    const order: string[] = [];
    const ending = (event: Event) => order.push(`ending:${(event as CustomEvent<{ id: string }>).detail.id}`);
    window.addEventListener('qurel:interview-ending', ending);
    route = (method, path) => {
      if (method === 'POST') order.push(path);
      return undefined;
    };
    act(() => emitAppEvent('qurel:interview-active', { id: '7' }));
    fireEvent.click(sidebar('岗位管理'));
    await waitFor(() => expect(title()).toBe('岗位管理'));
    window.removeEventListener('qurel:interview-ending', ending);
    expect(order).toEqual(['ending:7', 'interviews/7/finish/']);
  });

  it('sign-out declined changes nothing', async () => {
    await startSignedIn();
    act(() => emitAppEvent('qurel:interview-active', { id: '9' }));
    vi.mocked(askConfirm).mockResolvedValue(false);
    fireEvent.click(sidebar('退出登录'));
    await waitFor(() => expect(askConfirm).toHaveBeenCalled());
    expect(screen.getByTestId('page')).toBeInTheDocument();
    expect(SessionStore.token()).not.toBe('');
  });
});

describe('page area', () => {
  it('a page that fails to draw shows the guard, logs, and offers the jobs page', async () => {
    const log = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    await startSignedIn();
    fireEvent.click(sidebar('岗位匹配'));
    expect(await screen.findByText('页面加载失败')).toBeInTheDocument();
    expect(screen.getByText('坏掉的页面')).toBeInTheDocument();
    expect(log.mock.calls.some((args) => args[0] === 'Page render failed')).toBe(true);
    fireEvent.click(screen.getByRole('button', { name: '返回岗位管理' }));
    await waitFor(() => expect(screen.getByTestId('page')).toHaveTextContent('jobs'));
    log.mockRestore();
  });

  it('the unread dot follows the notices and the notifications preference', async () => {
    lists['notices/'] = [
      { id: 1, title: '欢迎', content: '你好', is_read: false },
      { id: 2, title: '旧闻', content: '已读', is_read: true },
    ];
    await startSignedIn();
    expect(screen.getByTestId('unread-dot')).toBeInTheDocument();
    act(() => writePreference('notifications', false));
    expect(screen.queryByTestId('unread-dot')).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: '通知中心' }));
    expect(screen.getByText('1 条未读')).toBeInTheDocument();
    expect(screen.getByText('欢迎')).toBeInTheDocument();
  });

  it('search results open their page and empty the box', async () => {
    lists['jobs/'] = [{ id: 1, title: '前端工程师', company: 'Acme', jd_text: 'React' }];
    await startSignedIn();
    const box = screen.getByPlaceholderText('搜索岗位、题目或记录');
    fireEvent.change(box, { target: { value: 'REACT' } });
    fireEvent.click(screen.getByRole('option', { name: /前端工程师/ }));
    await waitFor(() => expect(title()).toBe('岗位管理'));
    expect(box).toHaveValue('');
  });
});

describe('window close request (hosted)', () => {
  async function startHosted(): Promise<CloseRequestHandler> {
    vi.mocked(isHosted).mockReturnValue(true);
    vi.mocked(closeWindow).mockClear();
    let handler: CloseRequestHandler | undefined;
    vi.mocked(onCloseRequested).mockImplementation(async (h) => {
      handler = h;
      return () => undefined;
    });
    await startSignedIn();
    vi.mocked(isHosted).mockReturnValue(false);
    await waitFor(() => expect(handler).toBeDefined());
    return handler!;
  }

  function closeRequest() {
    let held = false;
    return { preventDefault: () => (held = true), isPreventDefault: () => held };
  }

  it('is subscribed only while signed in', async () => {
    vi.mocked(isHosted).mockReturnValue(true);
    const release = vi.fn();
    vi.mocked(onCloseRequested).mockReset().mockResolvedValue(release);
    render(<MainLayout />);
    await screen.findByRole('button', { name: '手机号登录' });
    expect(onCloseRequested).not.toHaveBeenCalled();
    cleanup();

    await startSignedIn();
    expect(onCloseRequested).toHaveBeenCalledTimes(1);
    fireEvent.click(sidebar('退出登录'));
    await screen.findByRole('button', { name: '手机号登录' });
    expect(release).toHaveBeenCalledTimes(1);
    expect(onCloseRequested).toHaveBeenCalledTimes(1);
    vi.mocked(isHosted).mockReturnValue(false);
  });

  it('closes without a question when no interview runs', async () => {
    const handler = await startHosted();
    const request = closeRequest();
    await act(() => handler(request));
    expect(request.isPreventDefault()).toBe(false);
    expect(askConfirm).not.toHaveBeenCalled();
  });

  it('holds the close, asks, ends the interview, then closes again', async () => {
    const handler = await startHosted();
    act(() => emitAppEvent('qurel:interview-active', { id: '5' }));
    const request = closeRequest();
    await act(() => handler(request));
    expect(request.isPreventDefault()).toBe(true);
    expect(askConfirm).toHaveBeenCalledWith('关闭应用将结束当前模拟面试并生成复盘，是否继续？');
    expect(calls.some((c) => c.path === 'interviews/5/finish/')).toBe(true);
    expect(closeWindow).toHaveBeenCalledTimes(1);
  });

  it('a finish the service never answers gives up after the long time limit and keeps the window', async () => {
    const handler = await startHosted();
    route = (method) => (method === 'POST' ? { silent: true } : undefined);
    act(() => emitAppEvent('qurel:interview-active', { id: '5' }));
    vi.useFakeTimers();
    let settled = false;
    void Promise.resolve(handler(closeRequest())).then(() => (settled = true));
    await act(() => vi.advanceTimersByTimeAsync(150_000));
    expect(settled).toBe(true);
    expect(closeWindow).not.toHaveBeenCalled();
    expect(screen.getByText('结束面试失败：服务响应超时，请稍后重试')).toBeInTheDocument();
  });

  it('Cancel keeps the window and the interview', async () => {
    const handler = await startHosted();
    act(() => emitAppEvent('qurel:interview-active', { id: '5' }));
    vi.mocked(askConfirm).mockResolvedValue(false);
    const request = closeRequest();
    await act(() => handler(request));
    expect(request.isPreventDefault()).toBe(true);
    expect(closeWindow).not.toHaveBeenCalled();
    expect(calls.some((c) => c.method === 'POST')).toBe(false);
  });
});

describe('a forced end the service never answers', () => {
  const TIMED_OUT = '结束面试失败：服务响应超时，请稍后重试';

  it.each([
    ['switching pages', () => fireEvent.click(sidebar('岗位管理'))],
    ['signing out', () => fireEvent.click(sidebar('退出登录'))],
  ])('ends after the long time limit while %s: the banner says so and nothing else happens', async (_case, act1) => {
    await startSignedIn();
    route = (method) => (method === 'POST' ? { silent: true } : undefined);
    act(() => emitAppEvent('qurel:interview-active', { id: '7' }));
    vi.useFakeTimers();
    act1();
    await act(() => vi.advanceTimersByTimeAsync(149_000));
    expect(screen.queryByText(TIMED_OUT)).toBeNull();
    await act(() => vi.advanceTimersByTimeAsync(1_000));
    expect(screen.getByText(TIMED_OUT)).toBeInTheDocument();
    expect(title()).toBe('首页');
    expect(SessionStore.token()).not.toBe('');
  });
});

describe('message banner', () => {
  it('a newer text stays for a full 3 seconds', () => {
    vi.useFakeTimers();
    const { result } = renderHook(() => useBanner());
    act(() => result.current[1]('第一条'));
    act(() => vi.advanceTimersByTime(2000));
    act(() => result.current[1]('第二条'));
    act(() => vi.advanceTimersByTime(2999));
    expect(result.current[0]).toBe('第二条');
    act(() => vi.advanceTimersByTime(1));
    expect(result.current[0]).toBe('');
  });
});

describe('overlapping reloads', () => {
  it('only the latest-started reload applies its answers', async () => {
    SessionStore.save({ access: tokenExpiringIn(3600) });
    const pending: ((jobs: unknown[]) => void)[] = [];
    vi.stubGlobal(
      'fetch',
      vi.fn((url: string) => {
        if (!url.endsWith('/jobs/')) return Promise.resolve(new Response('[]'));
        return new Promise<Response>((resolve) => pending.push((jobs) => resolve(new Response(JSON.stringify(jobs)))));
      }),
    );
    const { result } = renderHook(() => useSharedLists(() => undefined));
    let first!: Promise<void>;
    let second!: Promise<void>;
    act(() => {
      first = result.current.reload();
      second = result.current.reload();
    });
    await waitFor(() => expect(pending).toHaveLength(2));
    await act(async () => {
      pending[1]([{ id: 'new' }]);
      await second;
      pending[0]([{ id: 'old' }]);
      await first;
    });
    expect(result.current.lists.jobs).toEqual([{ id: 'new' }]);
    expect(result.current.loading).toBe(false);
  });

  it('a failed reload keeps the lists and reports the first failure', async () => {
    SessionStore.save({ access: tokenExpiringIn(3600) });
    const shown: string[] = [];
    vi.stubGlobal('fetch', vi.fn(async () => new Response('[{"id":1}]')));
    const { result } = renderHook(() => useSharedLists((text) => shown.push(text)));
    await act(() => result.current.reload());
    vi.stubGlobal('fetch', vi.fn(async () => new Response('{"code":5000,"msg":"列表失败"}')));
    await act(() => result.current.reload());
    expect(result.current.lists.jobs).toEqual([{ id: 1 }]);
    expect(shown.at(-1)).toBe('列表失败');
  });

  it('only the first load since sign-in stands in for the page; emptying starts over', async () => {
    SessionStore.save({ access: tokenExpiringIn(3600) });
    vi.stubGlobal('fetch', vi.fn(async () => new Response('[]')));
    const { result } = renderHook(() => useSharedLists(() => undefined));
    expect(result.current.settled).toBe(false);
    await act(() => result.current.reload());
    expect(result.current.settled).toBe(true);
    act(() => void result.current.reload());
    expect(result.current.loading).toBe(true);
    expect(result.current.settled).toBe(true);
    act(() => result.current.empty());
    expect(result.current.settled).toBe(false);
  });
});
