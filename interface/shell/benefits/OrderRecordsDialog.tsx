import { useState } from 'react';
import type { PaymentOrder } from '../../../contract/records/account';
import { formatDateTime, Modal, Pager } from '../widgets';
import { ORDERS_PER_PAGE, orderStatus, ordersPage } from './orders';
import { yuanText } from './products';

export interface OrderRecordsDialogProps {
  orders: PaymentOrder[];
  onClose: () => void;
}

export function OrderRecordsDialog({ orders, onClose }: OrderRecordsDialogProps) {
  const [page, setPage] = useState(1);
  const lastPage = Math.max(1, Math.ceil(orders.length / ORDERS_PER_PAGE));
  const shownPage = Math.min(page, lastPage);
  return (
    <Modal title="订单记录" onClose={onClose} className="benefits-orders-dialog">
      {orders.length === 0 ? (
        <p className="benefits-orders-empty muted">暂无订单记录</p>
      ) : (
        <ul className="benefits-orders">
          {ordersPage(orders, shownPage).map((order) => {
            const status = orderStatus(order.status);
            return (
              <li key={String(order.id)} className="benefits-order">
                <div className="benefits-order-main">
                  <strong>{order.product_name}</strong>
                  <span className="muted">{`${formatDateTime(order.create_datetime)} · ${order.out_trade_no ?? ''}`}</span>
                </div>
                <span className="benefits-order-amount">{yuanText(order.amount_fen)}</span>
                <span className={`benefits-order-status benefits-order-${status.tone}`}>{status.text}</span>
              </li>
            );
          })}
        </ul>
      )}
      <Pager page={shownPage} total={orders.length} pageSize={ORDERS_PER_PAGE} onChange={setPage} />
    </Modal>
  );
}
