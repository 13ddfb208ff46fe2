import type { PaymentOrder } from '../../../contract/records/account.ts';
import { now } from './database.ts';
import type { Sql } from './sql.ts';

interface PaymentRow {
  id: number;
  user_id: number;
  product_id: string;
  product_name: string;
  amount_fen: number;
  out_trade_no: string;
  code_url: string;
  status: string;
  created_at: string;
  paid_at: string | null;
}

const toRecord = (row: PaymentRow): PaymentOrder => ({
  id: row.id,
  status: row.status,
  product_id: row.product_id,
  product_name: row.product_name,
  amount_fen: row.amount_fen,
  out_trade_no: row.out_trade_no,
  code_url: row.code_url,
  create_datetime: row.created_at,
  paid_at: row.paid_at,
});

export function paymentsStore(sql: Sql) {
  return {
    list: async (userId: number): Promise<PaymentOrder[]> =>
      (await sql.all<PaymentRow>('SELECT * FROM payments WHERE user_id = ? ORDER BY id DESC', [userId])).map(toRecord),
    async get(userId: number, id: number): Promise<PaymentOrder | null> {
      const row = await sql.get<PaymentRow>('SELECT * FROM payments WHERE id = ? AND user_id = ?', [id, userId]);
      return row ? toRecord(row) : null;
    },
    async create(
      userId: number,
      order: { product_id: string; product_name: string; amount_fen: number; out_trade_no: string; code_url: string },
    ): Promise<PaymentOrder> {
      const row = await sql.get<PaymentRow>(
        `INSERT INTO payments (user_id, product_id, product_name, amount_fen, out_trade_no, code_url, status, created_at)
         VALUES (?, ?, ?, ?, ?, ?, 'pending', ?) RETURNING *`,
        [userId, order.product_id, order.product_name, order.amount_fen, order.out_trade_no, order.code_url, now()],
      );
      return toRecord(row!);
    },
    /**
     * Marks a pending order paid. `credited` is true only for the call that changed it, so the
     * quota is credited once however often the payment is reported.
     */
    async markPaid(id: number): Promise<{ order: PaymentOrder; userId: number; productId: string; credited: boolean } | null> {
      const changed = await sql.run("UPDATE payments SET status = 'paid', paid_at = ? WHERE id = ? AND status = 'pending'", [now(), id]);
      const row = await sql.get<PaymentRow>('SELECT * FROM payments WHERE id = ?', [id]);
      return row ? { order: toRecord(row), userId: row.user_id, productId: row.product_id, credited: changed > 0 } : null;
    },
  };
}
