import type { PaymentOrder } from '../../../contract/records/account';
import { Modal } from '../widgets';
import { yuanText } from './products';

export interface PaymentDialogProps {
  order: PaymentOrder;
  qrImage: string;
  onClose: () => void;
}

export function PaymentDialog({ order, qrImage, onClose }: PaymentDialogProps) {
  return (
    <Modal title="微信支付" onClose={onClose} className="benefits-pay-dialog">
      {order.status === 'paid' ? (
        <div className="benefits-pay-done">
          <div className="benefits-pay-tick" aria-hidden="true">✓</div>
          <h3>支付成功</h3>
          <p className="muted">权益已发放到当前账号</p>
          <button type="button" className="btn btn-primary" onClick={onClose}>
            完成
          </button>
        </div>
      ) : (
        <div className="benefits-pay-body">
          <div className="benefits-pay-product">{order.product_name}</div>
          <div className="benefits-pay-amount">{yuanText(order.amount_fen)}</div>
          <div className="benefits-pay-qr">
            {qrImage ? <img src={qrImage} alt="微信支付二维码" width={260} height={260} /> : null}
          </div>
          <p className="benefits-pay-hint">请使用微信扫描二维码完成支付，页面会自动更新结果</p>
          <p className="benefits-pay-number muted">{`订单号：${order.out_trade_no ?? ''}`}</p>
        </div>
      )}
    </Modal>
  );
}
