import { useState } from 'react';
import { Crown, ReceiptText } from 'lucide-react';
import { OrderRecordsDialog } from './OrderRecordsDialog';
import { PaymentDialog } from './PaymentDialog';
import { isPro, productCard, quotaLine } from './products';
import { useBenefits } from './useBenefits';
import './benefits.css';

export interface BenefitsCentreProps {
  /** compact: heading beside the products (dashboard); full: heading above them. */
  form: 'compact' | 'full';
  /** Shows the "订单记录" button and its dialog (usage page). */
  orderRecords?: boolean;
}

export function BenefitsCentre({ form, orderRecords = false }: BenefitsCentreProps) {
  const { state, buy, closeOrder } = useBenefits();
  const [ordersOpen, setOrdersOpen] = useState(false);
  const pro = isPro(state.quota);

  return (
    <section className={`benefits benefits-${form}`} aria-label="权益中心">
      <div className="benefits-head">
        <span className="benefits-caption">权益中心</span>
        <h3 className="benefits-title">
          {pro ? (
            <>
              知行岛 <span className="pro-badge">PRO</span>
            </>
          ) : (
            '升级面试训练体验'
          )}
        </h3>
        <p className="benefits-quota muted">{quotaLine(state.quota)}</p>
        {orderRecords ? (
          <button type="button" className="btn btn-secondary benefits-orders-button" onClick={() => setOrdersOpen(true)}>
            <ReceiptText size={15} aria-hidden="true" />
            {`订单记录 ${state.orders.length}`}
          </button>
        ) : null}
      </div>
      <div className="benefits-products">
        {state.products.map((product) => {
          const card = productCard(product, pro);
          const classes = ['benefits-product'];
          if (card.highlighted) classes.push('benefits-product-highlight');
          if (card.subscribed) classes.push('benefits-product-subscribed');
          return (
            <button
              key={product.id}
              type="button"
              className={classes.join(' ')}
              disabled={state.buying || card.subscribed}
              onClick={() => void buy(product)}
            >
              {card.badge ? <span className="benefits-product-badge">{card.badge}</span> : null}
              <span className="benefits-product-title">
                {card.highlighted ? <Crown size={15} aria-hidden="true" /> : null}
                {card.title}
              </span>
              <span className="benefits-product-text">{card.text}</span>
              <span className="benefits-product-price">{card.price}</span>
            </button>
          );
        })}
      </div>
      {state.order ? <PaymentDialog order={state.order} qrImage={state.qrImage} onClose={closeOrder} /> : null}
      {ordersOpen ? <OrderRecordsDialog orders={state.orders} onClose={() => setOrdersOpen(false)} /> : null}
    </section>
  );
}

/** The dashboard's form. */
export function CompactBenefitsCentre() {
  return <BenefitsCentre form="compact" />;
}

/** The quota dialog's and settings' form; the usage page adds the order records. */
export function FullBenefitsCentre({ orderRecords = false }: { orderRecords?: boolean }) {
  return <BenefitsCentre form="full" orderRecords={orderRecords} />;
}
