import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { SessionStore } from '../../service';
import { tokenExpiringIn } from '../../testing/tokens';
import { LoginWindow, pressStartsDrag } from './LoginWindow';

let fetchMock: ReturnType<typeof vi.fn>;
const mobileBox = () => screen.getByPlaceholderText('请输入手机号');
const codeBox = () => screen.getByPlaceholderText('6 位验证码');
const codeButton = () => screen.getByRole('button', { name: /获取验证码|秒后重试/ });
const submit = () => screen.getByRole('button', { name: /手机号登录|正在登录…/ });

function reply(status: number, body: unknown) {
  fetchMock.mockResolvedValueOnce(new Response(JSON.stringify(body), { status }));
}

beforeEach(() => {
  fetchMock = vi.fn();
  vi.stubGlobal('fetch', fetchMock);
});

afterEach(() => {
  cleanup();
  vi.useRealTimers();
  vi.unstubAllGlobals();
  localStorage.clear();
});

describe('login fields', () => {
  it('keep digits only and cut to 11 and 6', () => {
    render(<LoginWindow onDone={() => undefined} />);
    fireEvent.change(mobileBox(), { target: { value: '138-0013 80001' } });
    expect(mobileBox()).toHaveValue('13800138000');
    fireEvent.change(codeBox(), { target: { value: 'a1b2c3d4e5f6g7' } });
    expect(codeBox()).toHaveValue('123456');
  });

  it('ten digits disable both buttons', () => {
    render(<LoginWindow onDone={() => undefined} />);
    fireEvent.change(mobileBox(), { target: { value: '1380013800' } });
    fireEvent.change(codeBox(), { target: { value: '123456' } });
    expect(codeButton()).toBeDisabled();
    expect(submit()).toBeDisabled();
  });

  it('an unchecked agreement stops the sign-in before anything is sent', () => {
    render(<LoginWindow onDone={() => undefined} />);
    fireEvent.change(mobileBox(), { target: { value: '13800138000' } });
    fireEvent.change(codeBox(), { target: { value: '123456' } });
    fireEvent.click(submit());
    expect(screen.getByRole('alert')).toHaveTextContent('请先勾选同意用户协议和隐私政策');
    expect(fetchMock).not.toHaveBeenCalled();
  });
});

describe('SMS code', () => {
  it('counts down from 60 after a code was sent', async () => {
    vi.useFakeTimers();
    render(<LoginWindow onDone={() => undefined} />);
    fireEvent.change(mobileBox(), { target: { value: '13800138000' } });
    reply(200, { code: 2000, data: {} });
    await act(async () => fireEvent.click(codeButton()));
    expect(codeButton()).toHaveTextContent('60 秒后重试');
    expect(codeButton()).toBeDisabled();
    act(() => vi.advanceTimersByTime(1000));
    expect(codeButton()).toHaveTextContent('59 秒后重试');
    for (let i = 0; i < 59; i += 1) act(() => vi.advanceTimersByTime(1000));
    expect(codeButton()).toHaveTextContent('获取验证码');
    expect(codeButton()).toBeEnabled();
    expect(JSON.parse(fetchMock.mock.calls[0][1].body)).toEqual({ mobile: '13800138000' });
  });

  it('is disabled while its request runs, so a second press sends nothing', async () => {
    render(<LoginWindow onDone={() => undefined} />);
    fireEvent.change(mobileBox(), { target: { value: '13800138000' } });
    let answer: (response: Response) => void = () => undefined;
    fetchMock.mockReturnValueOnce(new Promise<Response>((resolve) => (answer = resolve)));
    fireEvent.click(codeButton());
    expect(codeButton()).toBeDisabled();
    fireEvent.click(codeButton());
    expect(fetchMock).toHaveBeenCalledTimes(1);
    await act(async () => answer(new Response(JSON.stringify({ code: 2000, data: {} }))));
    expect(codeButton()).toHaveTextContent('60 秒后重试');
  });

  it('a failed request shows its message and leaves the button usable', async () => {
    render(<LoginWindow onDone={() => undefined} />);
    fireEvent.change(mobileBox(), { target: { value: '13800138000' } });
    reply(429, { code: 4290, msg: '验证码发送过于频繁，请 30 秒后再试' });
    fireEvent.click(codeButton());
    expect(await screen.findByRole('alert')).toHaveTextContent('验证码发送过于频繁，请 30 秒后再试');
    expect(codeButton()).toHaveTextContent('获取验证码');
    expect(codeButton()).toBeEnabled();
  });
});

describe('sign-in', () => {
  function fillAndAgree() {
    fireEvent.change(mobileBox(), { target: { value: '13800138000' } });
    fireEvent.change(codeBox(), { target: { value: '246810' } });
    fireEvent.click(screen.getByLabelText('我已阅读并同意用户协议和隐私政策'));
  }

  it('a wrong code keeps the view with the service message and the button enabled', async () => {
    const onDone = vi.fn();
    render(<LoginWindow onDone={onDone} />);
    fillAndAgree();
    reply(400, { code: 4000, msg: '验证码错误，请重新输入' });
    fireEvent.click(submit());
    expect(await screen.findByRole('alert')).toHaveTextContent('验证码错误，请重新输入');
    expect(submit()).toHaveTextContent('手机号登录');
    expect(submit()).toBeEnabled();
    expect(codeBox()).toHaveValue('246810');
    expect(onDone).not.toHaveBeenCalled();
  });

  it('success stores the sign-in and reports done; Enter submits', async () => {
    const onDone = vi.fn();
    render(<LoginWindow onDone={onDone} />);
    fillAndAgree();
    const token = tokenExpiringIn(3600);
    reply(200, { code: 2000, data: { mobile: '13800138000', token: { access: token } } });
    fireEvent.submit(codeBox().closest('form')!);
    expect(submit()).toHaveTextContent('正在登录…');
    await vi.waitFor(() => expect(onDone).toHaveBeenCalledTimes(1));
    expect(SessionStore.token()).toBe(token);
    expect(SessionStore.user()).toEqual({ mobile: '13800138000' });
  });
});

describe('login drag strip', () => {
  it('moves only for the primary button outside controls', () => {
    const strip = document.createElement('div');
    const button = document.createElement('button');
    const marked = document.createElement('span');
    marked.setAttribute('data-no-window-drag', '');
    const inner = document.createElement('i');
    marked.append(inner);
    strip.append(button, marked);
    expect(pressStartsDrag({ button: 0, target: strip })).toBe(true);
    expect(pressStartsDrag({ button: 2, target: strip })).toBe(false);
    expect(pressStartsDrag({ button: 0, target: button })).toBe(false);
    expect(pressStartsDrag({ button: 0, target: inner })).toBe(false);
  });
});
