import type { PaymentOrder } from '../../../interface/service/records.ts';
import { now, type Db } from './database.ts';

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

export function paymentsStore(db: Db) {
  const list = db.prepare<[number], PaymentRow>('SELECT * FROM payments WHERE user_id = ? ORDER BY id DESC');
  const get = db.prepare<[number, number], PaymentRow>('SELECT * FROM payments WHERE id = ? AND user_id = ?');
  const byId = db.prepare<[number], PaymentRow>('SELECT * FROM payments WHERE id = ?');
  return {
    list: (userId: number): PaymentOrder[] => list.all(userId).map(toRecord),
    get(userId: number, id: number): PaymentOrder | null {
      const row = get.get(id, userId);
      return row ? toRecord(row) : null;
    },
    create(
      userId: number,
      order: { product_id: string; product_name: string; amount_fen: number; out_trade_no: string; code_url: string },
    ): PaymentOrder {
      const id = Number(
        db
          .prepare(
            `INSERT INTO payments (user_id, product_id, product_name, amount_fen, out_trade_no, code_url, status, created_at)
             VALUES (?, ?, ?, ?, ?, ?, 'pending', ?)`,
          )
          .run(userId, order.product_id, order.product_name, order.amount_fen, order.out_trade_no, order.code_url, now())
          .lastInsertRowid,
      );
      return toRecord(get.get(id, userId)!);
    },
    /**
     * Marks a pending order paid. `credited` is true only for the call that changed it, so the
     * quota is credited once however often the payment is reported.
     */
    markPaid(id: number): { order: PaymentOrder; userId: number; productId: string; credited: boolean } | null {
      const changed = db.prepare("UPDATE payments SET status = 'paid', paid_at = ? WHERE id = ? AND status = 'pending'").run(now(), id).changes;
      const row = byId.get(id);
      return row ? { order: toRecord(row), userId: row.user_id, productId: row.product_id, credited: changed > 0 } : null;
    },
  };
}
