import { describe, expect, it } from 'vitest';
import { BUILT_IN_PRODUCTS, productCard, quotaLine, yuanText } from './products';
import { ORDERS_PER_PAGE, orderStatus, ordersFromAnswer, ordersPage } from './orders';
import type { PaymentOrder, ProductRecord } from '../../../contract/records/account';

const byId = (id: string) => BUILT_IN_PRODUCTS.find((p) => p.id === id) as ProductRecord;

describe('price and token texts', () => {
  it.each([
    [380, '¥3.80'],
    [38, '¥0.38'],
    [10800, '¥108.00'],
    [0, '¥0.00'],
    [undefined, '¥0.00'],
  ])('yuanText(%s) = %s', (fen, text) => expect(yuanText(fen)).toBe(text));

  it('shows the product cards of the built-in list', () => {
    expect(BUILT_IN_PRODUCTS.map((p) => productCard(p, false))).toEqual([
      { title: 'PRO 月卡', text: '含 100 万 Token + 5 分钟面试时长', price: '¥3.8/月', badge: '推荐', highlighted: true, subscribed: false },
      { title: '50 分钟', text: '模拟面试时长包', price: '¥0.38', badge: '', highlighted: false, subscribed: false },
      { title: '200 分钟', text: '模拟面试时长包 · 赠送 100 Token', price: '¥108', badge: '', highlighted: false, subscribed: false },
      { title: '500 分钟', text: '模拟面试时长包 · 赠送 200 Token', price: '¥268', badge: '', highlighted: false, subscribed: false },
    ]);
  });

  it('marks the monthly card of a PRO user as subscribed', () => {
    expect(productCard(byId('pro_monthly'), true)).toMatchObject({ title: 'PRO 已订阅', text: '当前会员权益有效，无法重复购买月卡', price: '当前有效', badge: '已订阅', subscribed: true });
    expect(productCard(byId('minutes_50'), true).subscribed).toBe(false);
  });

  it.each([
    [1000000, '含 100 万 Token + 5 分钟面试时长'],
    [12345, '含 1.235 万 Token + 5 分钟面试时长'],
    [123456789000, '含 12,345,678.9 万 Token + 5 分钟面试时长'],
    [0, '含 0 万 Token + 5 分钟面试时长'],
  ])('PRO text of token_limit %d', (tokens, text) => {
    expect(productCard({ ...byId('pro_monthly'), token_limit: tokens, minutes: 30 }, false).text).toBe(text);
  });

  it('writes the quota line with separators and zeros for absent figures', () => {
    expect(quotaLine({ interview_minutes_remaining: 12, token_used: 1234, token_limit: 1000000 })).toBe('剩余面试时长 12 分钟 · Token 1,234 / 1,000,000');
    expect(quotaLine(null)).toBe('剩余面试时长 0 分钟 · Token 0 / 0');
  });
});

describe('orders', () => {
  const list: PaymentOrder[] = [{ id: 1 }, { id: 2 }];

  it.each([
    ['a plain list', list, list],
    ['an object with results', { results: list, data: [] }, list],
    ['an object with data', { data: list }, list],
    ['an object with neither', { count: 2 }, []],
    ['null', null, []],
    ['a text', 'x', []],
  ])('reads %s', (_, answer, expected) => expect(ordersFromAnswer(answer)).toEqual(expected));

  it('pages 15 orders as 7, 7 and 1', () => {
    const orders = Array.from({ length: 15 }, (_, i) => ({ id: i + 1 }));
    expect(ORDERS_PER_PAGE).toBe(7);
    expect([1, 2, 3].map((page) => ordersPage(orders, page).map((o) => o.id))).toEqual([
      [1, 2, 3, 4, 5, 6, 7],
      [8, 9, 10, 11, 12, 13, 14],
      [15],
    ]);
  });

  it.each([
    ['paid', '已支付', 'paid'],
    ['pending', '待支付', 'pending'],
    ['failed', '失败', 'failed'],
    ['closed', '已关闭', 'failed'],
    [undefined, '已关闭', 'failed'],
  ])('status %s reads %s', (status, text, tone) => expect(orderStatus(status)).toEqual({ text, tone }));
});
