import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { AUTH_EXPIRED, PREFERENCES_CHANGED, QUOTA_UPDATED, SessionStore, emitAppEvent } from '../../service';
import { tokenExpiringIn } from '../../testing/tokens';
import { askConfirm, showMessage } from '../../platform';
import { answerKey } from '../../interview/delivery/measure';
import { readTakes, storeTake } from '../../interview/delivery/store';
import '../../interview/userData';
import { SettingsPage } from './SettingsPage';

vi.mock('../../platform', () => ({ showMessage: vi.fn(async () => undefined), askConfirm: vi.fn(async () => false) }));

// The remote service lies outside this machine: its answers are given per method and path.
type Answer = { data?: unknown; code?: number; msg?: string };
let answers: Record<string, Answer | (() => Answer)>;
let calls: Array<{ call: string; body: unknown; auth: string | null }>;

beforeEach(() => {
  SessionStore.save({ access: tokenExpiringIn(3600), mobile: '13800001111', nickname: '' });
  answers = {};
  calls = [];
  vi.stubGlobal(
    'fetch',
    vi.fn(async (url: string, init?: RequestInit) => {
      const call = `${init?.method ?? 'GET'} ${new URL(url).pathname.replace('/api/app/', '')}`;
      const headers = new Headers(init?.headers);
      calls.push({ call, body: init?.body ? JSON.parse(String(init.body)) : undefined, auth: headers.get('Authorization') });
      const found = answers[call];
      const body = typeof found === 'function' ? found() : found;
      if (!body) return new Response(JSON.stringify({ code: 5000, msg: '服务暂不可用' }), { status: 500 });
      return new Response(JSON.stringify({ code: body.code ?? 2000, msg: body.msg ?? 'ok', data: body.data }), { status: 200 });
    }),
  );
  vi.mocked(showMessage).mockClear();
  vi.mocked(askConfirm).mockReset();
});

afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
  localStorage.clear();
});

const flush = () => act(async () => {});
const sent = (call: string) => calls.filter((c) => c.call === call);

describe('settings page', () => {
  it('shows no PRO badge and no message when the quota fails; a later quota update brings the badge', async () => {
    render(<SettingsPage reload={async () => undefined} />);
    await flush();
    expect(screen.getByText('知行用户')).toBeInTheDocument();
    expect(screen.getByText('知')).toBeInTheDocument();
    expect(screen.queryByText('PRO')).toBeNull();
    expect(screen.getByText('查看权益与购买时长')).toBeInTheDocument();
    expect(showMessage).not.toHaveBeenCalled();

    answers['GET quota/'] = { data: { member_level: 'pro' } };
    act(() => emitAppEvent(QUOTA_UPDATED));
    expect(await screen.findByText('PRO')).toBeInTheDocument();
    expect(screen.getByText('会员已开通')).toBeInTheDocument();
  });

  it('reads the stored preferences and raises the change at once', async () => {
    localStorage.setItem('qurel.autoVoice', 'false');
    const raised = vi.fn();
    window.addEventListener(PREFERENCES_CHANGED, raised);
    render(<SettingsPage reload={async () => undefined} />);
    fireEvent.click(screen.getByRole('button', { name: '使用偏好' }));
    const dialog = screen.getByRole('dialog');
    expect(within(dialog).getByRole('switch', { name: '接收应用内通知' })).toHaveAttribute('aria-checked', 'true');
    expect(within(dialog).getByRole('switch', { name: '操作振动反馈' })).toHaveAttribute('aria-checked', 'true');
    const voice = within(dialog).getByRole('switch', { name: '自动播放面试官语音' });
    expect(voice).toHaveAttribute('aria-checked', 'false');

    fireEvent.click(within(dialog).getByRole('switch', { name: '接收应用内通知' }));
    expect(localStorage.getItem('qurel.notifications')).toBe('false');
    expect(raised).toHaveBeenCalledTimes(1);
    fireEvent.click(voice);
    expect(localStorage.getItem('qurel.autoVoice')).toBe('true');
    expect(voice).toHaveAttribute('aria-checked', 'true');
    expect(raised).toHaveBeenCalledTimes(2);
    window.removeEventListener(PREFERENCES_CHANGED, raised);
  });

  it('saves the profile over the stored user; a failure keeps the editor open with its text', async () => {
    render(<SettingsPage reload={async () => undefined} />);
    fireEvent.click(screen.getByRole('button', { name: '编辑个人资料' }));
    const dialog = screen.getByRole('dialog');
    const save = within(dialog).getByRole('button', { name: '保存个人资料' });
    expect(save).toBeDisabled();
    expect(within(dialog).getByDisplayValue('13800001111')).toHaveAttribute('readonly');
    fireEvent.change(within(dialog).getByPlaceholderText('请输入昵称'), { target: { value: ' 阿明 ' } });
    fireEvent.change(within(dialog).getByRole('combobox'), { target: { value: '1' } });
    fireEvent.change(within(dialog).getByPlaceholderText('请输入邮箱'), { target: { value: 'bad' } });
    answers['POST update_wxuser_info/'] = { code: 4000, msg: '请输入正确的邮箱地址' };
    fireEvent.click(save);
    await waitFor(() => expect(showMessage).toHaveBeenCalledWith('请输入正确的邮箱地址'));
    expect(screen.getByRole('dialog')).toBeInTheDocument();
    expect(sent('POST update_wxuser_info/')[0].body).toEqual({ nickname: ' 阿明 ', gender: 1, email: 'bad', province: '', city: '' });

    answers['POST update_wxuser_info/'] = { data: { nickname: '阿明', gender: 1, email: 'a@b.cn', mobile: '13800001111' } };
    fireEvent.click(save);
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
    expect(screen.getByText('阿明')).toBeInTheDocument();
    expect(SessionStore.user()).toMatchObject({ nickname: '阿明', gender: 1, mobile: '13800001111' });
    // The form keeps what was typed.
    fireEvent.click(screen.getByRole('button', { name: '编辑个人资料' }));
    expect(screen.getByPlaceholderText('请输入邮箱')).toHaveValue('bad');
  });

  it('sends the feedback as typed, empties it and reloads; a failure keeps the text', async () => {
    const reload = vi.fn(async () => undefined);
    render(<SettingsPage reload={reload} />);
    const text = screen.getByLabelText('反馈内容');
    const submit = screen.getByRole('button', { name: '提交反馈' });
    fireEvent.change(text, { target: { value: '  反馈四个' } });
    expect(submit).toBeDisabled();
    fireEvent.change(text, { target: { value: '  反馈五个字' } });
    expect(submit).toBeEnabled();

    fireEvent.click(submit);
    await waitFor(() => expect(showMessage).toHaveBeenCalledWith('服务暂不可用'));
    expect(text).toHaveValue('  反馈五个字');
    expect(reload).not.toHaveBeenCalled();

    answers['POST feedbacks/'] = { data: { id: 1 } };
    fireEvent.click(submit);
    await waitFor(() => expect(reload).toHaveBeenCalledTimes(1));
    expect(showMessage).toHaveBeenLastCalledWith('反馈已提交，管理员回复将通过通知送达');
    expect(text).toHaveValue('');
    expect(sent('POST feedbacks/').map((c) => c.body)).toEqual([
      { category: 'suggestion', content: '  反馈五个字' },
      { category: 'suggestion', content: '  反馈五个字' },
    ]);
  });

  it('opens an agreement without authorisation and fills an empty one with its placeholders', async () => {
    answers['GET agreements/terms/'] = { data: { title: '', content: '' } };
    answers['GET agreements/privacy/'] = { data: { title: '隐私政策', content: '第一条\n第二条' } };
    render(<SettingsPage reload={async () => undefined} />);
    fireEvent.click(screen.getByRole('button', { name: '用户协议' }));
    const empty = await screen.findByRole('dialog');
    expect(within(empty).getByText('协议内容')).toBeInTheDocument();
    expect(within(empty).getByText('暂无内容')).toBeInTheDocument();
    fireEvent.click(within(empty).getByRole('button', { name: '关闭' }));

    fireEvent.click(screen.getByRole('button', { name: '隐私政策' }));
    const privacy = await screen.findByRole('dialog');
    expect(within(privacy).getByText('隐私政策')).toBeInTheDocument();
    expect(privacy.querySelector('.settings-agreement-text')?.textContent).toBe('第一条\n第二条');
    expect(sent('GET agreements/privacy/')[0].auth).toBeNull();
  });

  it('deletes the account only after OK, then signs out; a failure stays signed in', async () => {
    const expired = vi.fn();
    window.addEventListener(AUTH_EXPIRED, expired);
    render(<SettingsPage reload={async () => undefined} />);
    const row = screen.getByRole('button', { name: '注销用户' });

    vi.mocked(askConfirm).mockResolvedValue(false);
    fireEvent.click(row);
    await flush();
    expect(askConfirm).toHaveBeenCalledWith('注销后账号及相关数据将被删除，确定继续吗？');
    expect(sent('POST delete_account/')).toEqual([]);

    vi.mocked(askConfirm).mockResolvedValue(true);
    fireEvent.click(row);
    await waitFor(() => expect(showMessage).toHaveBeenCalledWith('服务暂不可用'));
    expect(SessionStore.token()).not.toBe('');
    expect(expired).not.toHaveBeenCalled();

    // How this user's answers were spoken is kept on this machine until the account goes.
    const spoken = { key: answerKey('回答'), speakingMs: 1000, pausesMs: [], units: 2, fillers: 0, fillerWords: {}, quiet: false };
    storeTake(31, spoken);
    expect(readTakes(31)).toEqual([spoken]);
    answers['POST delete_account/'] = { data: null };
    fireEvent.click(row);
    await waitFor(() => expect(expired).toHaveBeenCalledTimes(1));
    expect(SessionStore.token()).toBe('');
    expect(SessionStore.user()).toBeNull();
    expect(Object.keys(localStorage).filter((key) => key.startsWith('qurel.delivery.'))).toEqual([]);
    expect(sent('POST delete_account/').map((c) => c.body)).toEqual([{ confirmation: 'DELETE' }, { confirmation: 'DELETE' }]);
    window.removeEventListener(AUTH_EXPIRED, expired);
  });
});
