import type { PaymentOrder } from '../../../contract/records/account';

export const ORDERS_PER_PAGE = 7;

/** The order list arrives as a plain list, or inside `results` or, failing that, `data`. */
export function ordersFromAnswer(answer: unknown): PaymentOrder[] {
  if (Array.isArray(answer)) return answer as PaymentOrder[];
  if (answer !== null && typeof answer === 'object') {
    const { results, data } = answer as { results?: unknown; data?: unknown };
    if (Array.isArray(results)) return results as PaymentOrder[];
    if (Array.isArray(data)) return data as PaymentOrder[];
  }
  return [];
}

export type OrderTone = 'paid' | 'pending' | 'failed';

export function orderStatus(status: string | undefined): { text: string; tone: OrderTone } {
  switch (status) {
    case 'paid':
      return { text: '已支付', tone: 'paid' };
    case 'pending':
      return { text: '待支付', tone: 'pending' };
    case 'failed':
      return { text: '失败', tone: 'failed' };
    default:
      return { text: '已关闭', tone: 'failed' };
  }
}

/** Orders of one page of the order dialog, counted from 1. */
export function ordersPage(orders: readonly PaymentOrder[], page: number): PaymentOrder[] {
  const start = (page - 1) * ORDERS_PER_PAGE;
  return orders.slice(start, start + ORDERS_PER_PAGE);
}
