import { useCallback, useEffect, useRef, useState } from 'react';
import { api, emitAppEvent, failureText, onAppEvent, QUOTA_UPDATED } from '../../service';
import type { PaymentOrder, ProductRecord, QuotaRecord } from '../../../contract/records/account';
import { showMessage } from '../../platform';
import { ordersFromAnswer } from './orders';
import { OrderPoller } from './poller';
import { BUILT_IN_PRODUCTS } from './products';
import { paymentQrImage } from './qr';

export interface BenefitsState {
  products: readonly ProductRecord[];
  orders: PaymentOrder[];
  quota: QuotaRecord | null;
  order: PaymentOrder | null;
  qrImage: string;
  buying: boolean;
}

/** One placed panel's data: loads on show, on focus and on bought quota; buys and watches orders. */
export function useBenefits() {
  const [products, setProducts] = useState<readonly ProductRecord[]>(BUILT_IN_PRODUCTS);
  const [orders, setOrders] = useState<PaymentOrder[]>([]);
  const [quota, setQuota] = useState<QuotaRecord | null>(null);
  const [order, setOrder] = useState<PaymentOrder | null>(null);
  const [qrImage, setQrImage] = useState('');
  const [buying, setBuying] = useState(false);
  const shown = useRef(true);

  // Each part is taken on its own; a failed part stays as it was and nothing is shown.
  const load = useCallback(async () => {
    await Promise.all([
      api('GET payments/products/').then(
        (answer) => {
          if (shown.current && Array.isArray(answer)) setProducts(answer);
        },
        () => undefined,
      ),
      api('GET quota/').then(
        (answer) => {
          if (shown.current) setQuota(answer ?? {});
        },
        () => undefined,
      ),
      api('GET payments/').then(
        (answer) => {
          if (shown.current) setOrders(ordersFromAnswer(answer));
        },
        () => undefined,
      ),
    ]);
  }, []);

  const poller = useRef<OrderPoller | null>(null);
  if (poller.current === null) {
    poller.current = new OrderPoller({
      fetchOrder: (id) => api('GET payments/:id/', { params: { id } }),
      onOrder: (next) => setOrder(next),
      onPaid: () => {
        void load().then(() => emitAppEvent(QUOTA_UPDATED));
      },
    });
  }

  useEffect(() => {
    shown.current = true;
    void load();
    const reload = () => void load();
    window.addEventListener('focus', reload);
    const stopListening = onAppEvent(QUOTA_UPDATED, reload);
    const watcher = poller.current;
    return () => {
      shown.current = false;
      window.removeEventListener('focus', reload);
      stopListening();
      watcher?.stop();
    };
  }, [load]);

  const buy = useCallback(
    async (product: ProductRecord) => {
      setBuying(true);
      try {
        let created: PaymentOrder;
        try {
          created = await api('POST payments/create/', { body: { product_id: product.id } });
        } catch (error) {
          await showMessage(failureText(error));
          return;
        }
        if (!shown.current) return;
        setOrder(created);
        setQrImage('');
        poller.current?.watch(created);
        try {
          setQrImage(await paymentQrImage(created.code_url));
        } catch (error) {
          await showMessage(failureText(error));
          return;
        }
        await load();
      } finally {
        if (shown.current) setBuying(false);
      }
    },
    [load],
  );

  const closeOrder = useCallback(() => {
    poller.current?.stop();
    setOrder(null);
    setQrImage('');
  }, []);

  const state: BenefitsState = { products, orders, quota, order, qrImage, buying };
  return { state, buy, closeOrder };
}
