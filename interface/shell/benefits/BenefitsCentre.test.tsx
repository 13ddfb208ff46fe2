import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { QUOTA_UPDATED } from '../../service';
import { TOKEN_KEY } from '../../service/session';
import type { PaymentOrder } from '../../../contract/records/account';
import { BenefitsCentre } from './BenefitsCentre';

// The remote service is outside this machine: its answers are given per path, in its envelope.
type Answer = { data?: unknown; code?: number; msg?: string } | (() => { data?: unknown; code?: number; msg?: string });
let answers: Record<string, Answer>;
let calls: string[];

function serve(path: string, answer: Answer) {
  answers[path] = answer;
}

function signedInToken(): string {
  const encode = (value: object) => btoa(JSON.stringify(value)).replace(/=+$/, '');
  return `${encode({ alg: 'HS256' })}.${encode({ exp: Math.floor(Date.now() / 1000) + 3600 })}.sig`;
}

const order = (id: number, status = 'pending'): PaymentOrder => ({
  id,
  status,
  product_name: `订单 ${id}`,
  amount_fen: 380,
  out_trade_no: `QR${id}`,
  create_datetime: '2026-05-14T09:30:00',
});

beforeEach(() => {
  localStorage.setItem(TOKEN_KEY, signedInToken());
  answers = {};
  calls = [];
  vi.stubGlobal(
    'fetch',
    vi.fn(async (url: string, init?: RequestInit) => {
      const path = new URL(url).pathname.replace('/api/app/', '');
      calls.push(`${init?.method ?? 'GET'} ${path}`);
      const answer = answers[path];
      const body = typeof answer === 'function' ? answer() : answer;
      if (!body) return new Response(JSON.stringify({ code: 5000, msg: '服务暂不可用' }), { status: 500 });
      return new Response(JSON.stringify({ code: body.code ?? 2000, msg: body.msg ?? 'ok', data: body.data }), { status: 200 });
    }),
  );
});

afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
  vi.useRealTimers();
  localStorage.clear();
});

const flush = () => act(async () => {});

describe('BenefitsCentre', () => {
  it('shows the built-in products until the service list replaces them whole', async () => {
    serve('payments/products/', { data: [] });
    render(<BenefitsCentre form="full" />);
    expect(screen.getByRole('button', { name: /PRO 月卡/ })).toBeInTheDocument();
    await flush();
    expect(screen.queryByRole('button', { name: /PRO 月卡/ })).toBeNull();
    expect(screen.getByText('升级面试训练体验')).toBeInTheDocument();
  });

  it('keeps the built-in list when the products cannot be read and shows zero quota', async () => {
    serve('payments/products/', { data: { products: [] } });
    render(<BenefitsCentre form="compact" />);
    await flush();
    expect(screen.getAllByRole('button')).toHaveLength(4);
    expect(screen.getByText('剩余面试时长 0 分钟 · Token 0 / 0')).toBeInTheDocument();
  });

  it.each([
    ['a plain list', (list: PaymentOrder[]) => list],
    ['an object with results', (list: PaymentOrder[]) => ({ results: list, count: list.length })],
    ['an object with data', (list: PaymentOrder[]) => ({ data: list })],
  ])('reads orders answered as %s and pages them 7, 7 and 1', async (_, wrap) => {
    const list = Array.from({ length: 15 }, (__, i) => order(i + 1, ['paid', 'pending', 'failed', 'closed'][i % 4]));
    serve('payments/', { data: wrap(list) });
    serve('quota/', { data: { interview_minutes_remaining: 12, token_used: 2500, token_limit: 1000000 } });
    render(<BenefitsCentre form="full" orderRecords />);
    await flush();
    expect(screen.getByText('剩余面试时长 12 分钟 · Token 2,500 / 1,000,000')).toBeInTheDocument();
    fireEvent.click(screen.getByRole('button', { name: '订单记录 15' }));
    const dialog = screen.getByRole('dialog');
    const rows = () => dialog.querySelectorAll('.benefits-order');
    expect(rows()).toHaveLength(7);
    expect(within(dialog).getAllByText('已支付')).toHaveLength(2);
    expect(within(dialog).getAllByText('已关闭')).toHaveLength(1);
    expect(rows()[1]).toHaveTextContent('· QR2');
    fireEvent.click(within(dialog).getByRole('button', { name: '下一页' }));
    expect(rows()).toHaveLength(7);
    fireEvent.click(within(dialog).getByRole('button', { name: '下一页' }));
    expect(rows()).toHaveLength(1);
    expect(within(dialog).getByText('第 3 / 3 页')).toBeInTheDocument();
  });

  it('shows the empty order list', async () => {
    render(<BenefitsCentre form="full" orderRecords />);
    await flush();
    fireEvent.click(screen.getByRole('button', { name: '订单记录 0' }));
    expect(screen.getByText('暂无订单记录')).toBeInTheDocument();
  });

  it('opens the payment dialog without a QR for an order without code_url, and still polls until paid', async () => {
    vi.useFakeTimers({ shouldAdvanceTime: true });
    const alert = vi.spyOn(window, 'alert').mockImplementation(() => {});
    serve('payments/create/', { data: order(41) });
    let polls = 0;
    serve('payments/41/', () => {
      polls += 1;
      return { data: order(41, polls >= 2 ? 'paid' : 'pending') };
    });
    const quotaUpdates = vi.fn();
    window.addEventListener(QUOTA_UPDATED, quotaUpdates);
    render(<BenefitsCentre form="full" />);
    await flush();

    fireEvent.click(screen.getByRole('button', { name: /50 分钟/ }));
    await flush();
    expect(alert).toHaveBeenCalledWith('No input text');
    const dialog = screen.getByRole('dialog');
    expect(within(dialog).getByText('¥3.80')).toBeInTheDocument();
    expect(within(dialog).getByText('订单号：QR41')).toBeInTheDocument();
    expect(within(dialog).queryByRole('img')).toBeNull();
    expect(calls).toContain('POST payments/create/');

    await act(() => vi.advanceTimersByTimeAsync(2500));
    expect(polls).toBe(1);
    await act(() => vi.advanceTimersByTimeAsync(2500));
    expect(polls).toBe(2);
    await flush();
    expect(within(dialog).getByText('支付成功')).toBeInTheDocument();
    expect(quotaUpdates).toHaveBeenCalledTimes(1);
    await act(() => vi.advanceTimersByTimeAsync(10000));
    expect(polls).toBe(2);
    expect(quotaUpdates).toHaveBeenCalledTimes(1);

    fireEvent.click(within(dialog).getByRole('button', { name: '完成' }));
    expect(screen.queryByRole('dialog')).toBeNull();
    window.removeEventListener(QUOTA_UPDATED, quotaUpdates);
  });

  it('shows a failed order creation in a message box and opens no dialog', async () => {
    const alert = vi.spyOn(window, 'alert').mockImplementation(() => {});
    serve('payments/create/', { code: 4000, msg: '商品不存在' });
    render(<BenefitsCentre form="full" />);
    await flush();
    fireEvent.click(screen.getByRole('button', { name: /200 分钟/ }));
    await flush();
    expect(alert).toHaveBeenCalledWith('商品不存在');
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  it('stops polling when the payment dialog is closed', async () => {
    vi.useFakeTimers({ shouldAdvanceTime: true });
    serve('payments/create/', { data: { ...order(42), code_url: 'weixin://wxpay/bizpayurl?pr=x' } });
    let polls = 0;
    serve('payments/42/', () => {
      polls += 1;
      return { data: order(42) };
    });
    render(<BenefitsCentre form="full" />);
    await flush();
    fireEvent.click(screen.getByRole('button', { name: /500 分钟/ }));
    await flush();
    expect(await screen.findByRole('img', { name: '微信支付二维码' })).toHaveAttribute('src', expect.stringMatching(/^data:image\/png;base64,/));
    await act(() => vi.advanceTimersByTimeAsync(2500));
    expect(polls).toBe(1);
    fireEvent.click(screen.getByRole('button', { name: '关闭' }));
    await act(() => vi.advanceTimersByTimeAsync(10000));
    expect(polls).toBe(1);
  });

  it('loads again when the window regains focus and on bought quota', async () => {
    render(<BenefitsCentre form="full" />);
    await flush();
    const quotaLoads = () => calls.filter((call) => call === 'GET quota/').length;
    expect(quotaLoads()).toBe(1);
    window.dispatchEvent(new Event('focus'));
    window.dispatchEvent(new CustomEvent(QUOTA_UPDATED));
    await flush();
    expect(quotaLoads()).toBe(3);
  });

  it('disables the monthly card of a PRO user and shows the badge', async () => {
    serve('quota/', { data: { member_level: 'pro' } });
    render(<BenefitsCentre form="full" />);
    await flush();
    const card = screen.getByRole('button', { name: /PRO 已订阅/ });
    expect(card).toBeDisabled();
    expect(screen.getByText('PRO')).toBeInTheDocument();
    fireEvent.click(card);
    expect(calls).not.toContain('POST payments/create/');
  });
});
