import type { ProductRecord } from '../../contract/records/account.ts';

export const PRODUCTS: readonly ProductRecord[] = [
  { id: 'pro_monthly', name: '知行岛 PRO 月卡', amount_fen: 380, price: 3.8, minutes: 5, member_days: 30, token_limit: 1000000 },
  { id: 'minutes_50', name: '模拟面试 50 分钟', amount_fen: 38, price: 0.38, minutes: 50, member_days: 0, token_limit: 0 },
  { id: 'minutes_200', name: '模拟面试 200 分钟', amount_fen: 10800, price: 108, minutes: 200, member_days: 0, token_limit: 0, bonus_tokens: 100 },
  { id: 'minutes_500', name: '模拟面试 500 分钟', amount_fen: 26800, price: 268, minutes: 500, member_days: 0, token_limit: 0, bonus_tokens: 200 },
];

export const findProduct = (id: string): ProductRecord | undefined => PRODUCTS.find((product) => product.id === id);

/** What a new account may use before buying anything. */
export const FREE_ALLOWANCE = { minutes: 20, tokens: 200000 };
