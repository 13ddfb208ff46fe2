import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { SessionStore } from '../../service';
import { tokenExpiringIn } from '../../testing/tokens';
import type { NoticeRecord } from '../../../contract/records/account';
import { showMessage } from '../../platform';
import { NoticeCentre } from './NoticeCentre';

vi.mock('../../platform', () => ({ showMessage: vi.fn(async () => undefined) }));

const at = (y: number, m: number, d: number, h: number, min: number) => new Date(y, m - 1, d, h, min).toISOString();
const notices: NoticeRecord[] = [
  { id: 1, title: '新版本', content: '更新说明', is_read: false, notice_type: '系统公告', publish_at: at(2024, 5, 9, 8, 5) },
  { id: 2, title: '反馈回复', content: '已处理', is_read: true, publish_at: '', create_datetime: at(2024, 6, 1, 21, 30) },
  { id: 3, title: '活动', content: '内容', is_read: true },
];

let fetchMock: ReturnType<typeof vi.fn>;

beforeEach(() => {
  SessionStore.save({ access: tokenExpiringIn(3600) });
  fetchMock = vi.fn();
  vi.stubGlobal('fetch', fetchMock);
  vi.mocked(showMessage).mockClear();
});

afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
  localStorage.clear();
});

describe('notice centre', () => {
  it('counts unread notices and falls back to create_datetime', () => {
    render(<NoticeCentre notices={notices} onClose={() => undefined} reload={async () => undefined} />);
    expect(screen.getByText('1 条未读')).toBeInTheDocument();
    expect(screen.getByText('05/09 08:05')).toBeInTheDocument();
    expect(screen.getByText('06/01 21:30')).toBeInTheDocument();
  });

  it('an empty list says so', () => {
    render(<NoticeCentre notices={[]} onClose={() => undefined} reload={async () => undefined} />);
    expect(screen.getByText('暂无通知')).toBeInTheDocument();
    expect(screen.getByText('管理员通知会显示在这里')).toBeInTheDocument();
  });

  it('opening shows the detail, then reloads; deleting returns to the list without asking', async () => {
    const reload = vi.fn(async () => undefined);
    render(<NoticeCentre notices={notices} onClose={() => undefined} reload={reload} />);
    fetchMock.mockResolvedValueOnce(new Response(JSON.stringify({ code: 2000, data: { ...notices[0], is_read: true } })));
    fireEvent.click(screen.getByRole('button', { name: /新版本/ }));
    expect(await screen.findByText('← 返回通知列表')).toBeInTheDocument();
    expect(screen.getByText('系统公告')).toBeInTheDocument();
    await waitFor(() => expect(reload).toHaveBeenCalledTimes(1));
    expect(fetchMock.mock.calls[0][0]).toMatch(/notices\/1\/$/);

    fetchMock.mockResolvedValueOnce(new Response(JSON.stringify({ code: 2000, data: null })));
    fireEvent.click(screen.getByRole('button', { name: '删除通知' }));
    await waitFor(() => expect(reload).toHaveBeenCalledTimes(2));
    expect(fetchMock.mock.calls[1][1].method).toBe('DELETE');
    expect(screen.queryByText('← 返回通知列表')).toBeNull();
  });

  it('ignores presses on rows while a notice’s detail loads', async () => {
    const reload = vi.fn(async () => undefined);
    render(<NoticeCentre notices={notices} onClose={() => undefined} reload={reload} />);
    let answer: (response: Response) => void = () => undefined;
    fetchMock.mockReturnValueOnce(new Promise<Response>((resolve) => (answer = resolve)));
    fireEvent.click(screen.getByRole('button', { name: /新版本/ }));
    fireEvent.click(screen.getByRole('button', { name: /反馈回复/ }));
    expect(fetchMock).toHaveBeenCalledTimes(1);
    answer(new Response(JSON.stringify({ code: 2000, data: { ...notices[0], is_read: true } })));
    expect(await screen.findByText('系统公告')).toBeInTheDocument();
    await waitFor(() => expect(reload).toHaveBeenCalledTimes(1));
    expect(fetchMock).toHaveBeenCalledTimes(1);
  });

  it('a failed detail request shows a message and stays in the list', async () => {
    const reload = vi.fn(async () => undefined);
    render(<NoticeCentre notices={notices} onClose={() => undefined} reload={reload} />);
    fetchMock.mockResolvedValueOnce(new Response(JSON.stringify({ code: 4040, msg: '通知不存在' }), { status: 404 }));
    fireEvent.click(screen.getByRole('button', { name: /新版本/ }));
    await waitFor(() => expect(showMessage).toHaveBeenCalledWith('通知不存在'));
    expect(screen.queryByText('← 返回通知列表')).toBeNull();
    expect(reload).not.toHaveBeenCalled();
  });

  it('a failed deletion keeps the detail and does not reload', async () => {
    const reload = vi.fn(async () => undefined);
    render(<NoticeCentre notices={notices} onClose={() => undefined} reload={reload} />);
    fetchMock.mockResolvedValueOnce(new Response(JSON.stringify({ code: 2000, data: notices[1] })));
    fireEvent.click(screen.getByRole('button', { name: /反馈回复/ }));
    await screen.findByText('← 返回通知列表');
    await waitFor(() => expect(reload).toHaveBeenCalledTimes(1));
    fetchMock.mockResolvedValueOnce(new Response(JSON.stringify({ code: 5000, msg: '删除失败' }), { status: 500 }));
    fireEvent.click(screen.getByRole('button', { name: '删除通知' }));
    await waitFor(() => expect(showMessage).toHaveBeenCalledWith('删除失败'));
    expect(screen.getByText('← 返回通知列表')).toBeInTheDocument();
    expect(reload).toHaveBeenCalledTimes(1);
  });
});
