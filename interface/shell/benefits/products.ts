import type { ProductRecord, QuotaRecord } from '../../../contract/records/account';
import { formatThousands } from '../widgets/text';

export const PRO_MONTHLY = 'pro_monthly';

/** Offered until the service's catalogue has arrived, and kept when it cannot be read. */
export const BUILT_IN_PRODUCTS: readonly ProductRecord[] = [
  { id: PRO_MONTHLY, name: '知行岛 PRO 月卡', amount_fen: 380, price: 3.8, minutes: 5, member_days: 30, token_limit: 1000000 },
  { id: 'minutes_50', name: '模拟面试 50 分钟', amount_fen: 38, price: 0.38, minutes: 50, member_days: 0, token_limit: 0 },
  { id: 'minutes_200', name: '模拟面试 200 分钟', amount_fen: 10800, price: 108, minutes: 200, member_days: 0, token_limit: 0, bonus_tokens: 100 },
  { id: 'minutes_500', name: '模拟面试 500 分钟', amount_fen: 26800, price: 268, minutes: 500, member_days: 0, token_limit: 0, bonus_tokens: 200 },
];

/** "¥3.80" from 380 fen. */
export function yuanText(fen: number | null | undefined): string {
  return `¥${((Number(fen) || 0) / 100).toFixed(2)}`;
}

/** Tokens in units of ten thousand, at most three decimals, with thousands separators. */
function tenThousandsText(tokens: number): string {
  const value = Math.round(((Number(tokens) || 0) / 10000) * 1000) / 1000;
  const [whole, fraction] = String(value).split('.');
  return formatThousands(Number(whole)) + (fraction ? `.${fraction}` : '');
}

export function isPro(quota: QuotaRecord | null): boolean {
  return quota?.member_level === 'pro';
}

export interface ProductCard {
  title: string;
  text: string;
  price: string;
  badge: string;
  highlighted: boolean;
  /** Only the monthly card of a PRO user is disabled by its own state. */
  subscribed: boolean;
}

/** What one product button shows. */
export function productCard(product: ProductRecord, pro: boolean): ProductCard {
  const highlighted = product.id === PRO_MONTHLY;
  const price = `¥${product.price}${product.member_days ? '/月' : ''}`;
  if (highlighted && pro) {
    return { title: 'PRO 已订阅', text: '当前会员权益有效，无法重复购买月卡', price: '当前有效', badge: '已订阅', highlighted, subscribed: true };
  }
  if (highlighted) {
    // The five minutes are part of the card's promise, not taken from the product.
    return { title: 'PRO 月卡', text: `含 ${tenThousandsText(product.token_limit)} 万 Token + 5 分钟面试时长`, price, badge: '推荐', highlighted, subscribed: false };
  }
  const text = product.bonus_tokens ? `模拟面试时长包 · 赠送 ${product.bonus_tokens} Token` : '模拟面试时长包';
  return { title: `${product.minutes} 分钟`, text, price, badge: '', highlighted, subscribed: false };
}

/** "剩余面试时长 {minutes} 分钟 · Token {used} / {limit}" */
export function quotaLine(quota: QuotaRecord | null): string {
  const minutes = Number(quota?.interview_minutes_remaining) || 0;
  return `剩余面试时长 ${minutes} 分钟 · Token ${formatThousands(quota?.token_used)} / ${formatThousands(quota?.token_limit)}`;
}
