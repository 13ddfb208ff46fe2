import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { PaymentOrder } from '../../../contract/records/account';
import { OrderPoller } from './poller';

const order = (status: string, id = 7): PaymentOrder => ({ id, status, product_name: 'PRO', amount_fen: 380, out_trade_no: `T${id}` });

describe('OrderPoller', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  function setup(answers: Array<PaymentOrder | Error>) {
    const fetchOrder = vi.fn(async () => {
      const next = answers.shift() ?? order('pending');
      if (next instanceof Error) throw next;
      return next;
    });
    const onOrder = vi.fn();
    const onPaid = vi.fn();
    return { poller: new OrderPoller({ fetchOrder, onOrder, onPaid }), fetchOrder, onOrder, onPaid };
  }

  it('polls every 2,500 ms until paid and announces the payment once', async () => {
    const { poller, fetchOrder, onOrder, onPaid } = setup([order('pending'), order('paid'), order('paid')]);
    poller.watch(order('pending'));
    await vi.advanceTimersByTimeAsync(2499);
    expect(fetchOrder).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(1);
    expect(fetchOrder).toHaveBeenCalledWith('7');
    await vi.advanceTimersByTimeAsync(2500);
    expect(onOrder).toHaveBeenLastCalledWith(order('paid'));
    expect(onPaid).toHaveBeenCalledTimes(1);
    await vi.advanceTimersByTimeAsync(10000);
    expect(fetchOrder).toHaveBeenCalledTimes(2);
    // The same order watched again (another look at a paid order) is not announced twice.
    poller.watch(order('pending'));
    await vi.advanceTimersByTimeAsync(2500);
    expect(onPaid).toHaveBeenCalledTimes(1);
  });

  it('sends the next poll when one never answers, and drops that answer once the order is paid', async () => {
    let release: (value: PaymentOrder) => void = () => {};
    const answers = [order('paid')];
    const fetchOrder = vi.fn(() =>
      fetchOrder.mock.calls.length === 1 ? new Promise<PaymentOrder>((resolve) => (release = resolve)) : Promise.resolve(answers.shift() ?? order('pending')),
    );
    const onOrder = vi.fn();
    const onPaid = vi.fn();
    const poller = new OrderPoller({ fetchOrder, onOrder, onPaid });
    poller.watch(order('pending'));
    await vi.advanceTimersByTimeAsync(5000);
    expect(fetchOrder).toHaveBeenCalledTimes(2);
    expect(onPaid).toHaveBeenCalledTimes(1);
    release(order('pending'));
    await vi.advanceTimersByTimeAsync(10000);
    expect(fetchOrder).toHaveBeenCalledTimes(2);
    expect(onOrder).toHaveBeenCalledTimes(1);
    expect(onOrder).toHaveBeenLastCalledWith(order('paid'));
  });

  it('starts the count again when a slow answer arrives', async () => {
    let release: (value: PaymentOrder) => void = () => {};
    const fetchOrder = vi.fn(() => new Promise<PaymentOrder>((resolve) => (release = resolve)));
    const poller = new OrderPoller({ fetchOrder, onOrder: vi.fn(), onPaid: vi.fn() });
    poller.watch(order('pending'));
    await vi.advanceTimersByTimeAsync(4000);
    release(order('pending'));
    await vi.advanceTimersByTimeAsync(2499);
    expect(fetchOrder).toHaveBeenCalledTimes(1);
    await vi.advanceTimersByTimeAsync(1);
    expect(fetchOrder).toHaveBeenCalledTimes(2);
    poller.stop();
  });

  it('ignores a failed poll and goes on', async () => {
    const { poller, fetchOrder, onOrder } = setup([new Error('网络错误'), order('pending')]);
    poller.watch(order('pending'));
    await vi.advanceTimersByTimeAsync(5000);
    expect(fetchOrder).toHaveBeenCalledTimes(2);
    expect(onOrder).toHaveBeenCalledTimes(1);
    poller.stop();
  });

  it.each(['failed', 'closed'])('stops on status %s without announcing', async (status) => {
    const { poller, fetchOrder, onPaid } = setup([order(status)]);
    poller.watch(order('pending'));
    await vi.advanceTimersByTimeAsync(20000);
    expect(fetchOrder).toHaveBeenCalledTimes(1);
    expect(onPaid).not.toHaveBeenCalled();
  });

  it('does not poll an order that is not pending', async () => {
    const { poller, fetchOrder } = setup([]);
    poller.watch(order('paid'));
    await vi.advanceTimersByTimeAsync(20000);
    expect(fetchOrder).not.toHaveBeenCalled();
  });

  it('drops a late answer after stop', async () => {
    let release: (value: PaymentOrder) => void = () => {};
    const onOrder = vi.fn();
    const onPaid = vi.fn();
    const poller = new OrderPoller({ fetchOrder: () => new Promise((resolve) => (release = resolve)), onOrder, onPaid });
    poller.watch(order('pending'));
    await vi.advanceTimersByTimeAsync(2500);
    poller.stop();
    release(order('paid'));
    await vi.advanceTimersByTimeAsync(5000);
    expect(onOrder).not.toHaveBeenCalled();
    expect(onPaid).not.toHaveBeenCalled();
  });
});
