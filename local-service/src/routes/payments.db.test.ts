import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { PaymentOrder, ProductRecord, QuotaRecord } from '../../../contract/records/account.ts';
import { startService, type TestService } from '../../../testing/service.ts';

describe('quota and payments', () => {
  let service: TestService;
  let alice: string;
  let bob: string;
  const quota = async (token: string) => (await service.call<QuotaRecord>('GET', 'quota/', undefined, token)).data;
  beforeAll(async () => {
    service = await startService();
    alice = await service.signIn('13300000001');
    bob = await service.signIn('13300000002');
  });
  afterAll(() => service.close());

  it('gives a new user a small free allowance and lists the four products', async () => {
    expect(await quota(alice)).toMatchObject({ member_level: 'free', interview_minutes_remaining: 20, token_used: 0, token_limit: 200000 });
    const products = (await service.call<ProductRecord[]>('GET', 'payments/products/', undefined, alice)).data;
    expect(products.map((product) => [product.id, product.amount_fen])).toEqual([
      ['pro_monthly', 380], ['minutes_50', 38], ['minutes_200', 10800], ['minutes_500', 26800],
    ]);
  });

  it('creates a WeChat Pay order and credits it exactly once', async () => {
    const order = (await service.call<PaymentOrder>('POST', 'payments/create/', { product_id: 'minutes_200' }, alice)).data;
    expect(order).toMatchObject({ status: 'pending', product_name: '模拟面试 200 分钟', amount_fen: 10800 });
    expect(order.code_url).toMatch(/^weixin:\/\/wxpay\/bizpayurl\?pr=[\w-]+$/);
    expect(order.out_trade_no).toMatch(/^QR\d{14}[0-9A-F]{8}$/);
    for (let time = 0; time < 3; time += 1) {
      expect((await service.call<PaymentOrder>('POST', `/dev/payments/${order.id}/pay`)).data.status).toBe('paid');
    }
    expect(await quota(alice)).toMatchObject({ interview_minutes_remaining: 220, token_limit: 200100 });
    expect((await service.call<PaymentOrder>('GET', `payments/${order.id}/`, undefined, alice)).data.status).toBe('paid');
  });

  it('makes a PRO member with the monthly card and refuses a second card while it runs', async () => {
    const order = (await service.call<PaymentOrder>('POST', 'payments/create/', { product_id: 'pro_monthly' }, bob)).data;
    await service.call('POST', `/dev/payments/${order.id}/pay`);
    expect(await quota(bob)).toMatchObject({ member_level: 'pro', interview_minutes_remaining: 25, token_limit: 1200000 });
    expect((await service.call('POST', 'payments/create/', { product_id: 'pro_monthly' }, bob)).status).toBe(409);
  });

  it('lists only the own orders, newest first, and hides others', async () => {
    const first = (await service.call<PaymentOrder>('POST', 'payments/create/', { product_id: 'minutes_50' }, alice)).data;
    const orders = (await service.call<PaymentOrder[]>('GET', 'payments/', undefined, alice)).data;
    expect(orders[0].id).toBe(first.id);
    expect(orders.every((order, index) => index === 0 || Number(order.id) < Number(orders[index - 1].id))).toBe(true);
    expect((await service.call('GET', `payments/${first.id}/`, undefined, bob)).status).toBe(404);
    expect((await service.call<PaymentOrder[]>('GET', 'payments/', undefined, bob)).data.some((order) => order.id === first.id)).toBe(false);
  });

  it.each([
    [{ product_id: 'gold_forever' }, 404, '商品不存在'],
    [{ product_id: '' }, 400, '请选择要购买的商品'],
    [{ product_id: 50 }, 400, '商品格式不正确'],
  ])('refuses an order of %o', async (body, status, msg) => {
    expect(await service.call('POST', 'payments/create/', body, alice)).toMatchObject({ status, msg });
  });

  it('answers an unknown order to the dev payment as not found', async () => {
    expect((await service.call('POST', '/dev/payments/999999/pay')).status).toBe(404);
  });
});
