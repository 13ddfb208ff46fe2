import type { PaymentOrder } from '../../../contract/records/account';

export const POLL_INTERVAL_MS = 2500;

export interface OrderPollerOptions {
  fetchOrder: (id: string) => Promise<PaymentOrder>;
  /** Every poll answer, which replaces the current order. */
  onOrder: (order: PaymentOrder) => void;
  /** Called once per order, on the first answer that reports it paid. */
  onPaid: (order: PaymentOrder) => void;
  intervalMs?: number;
}

/**
 * Watches one pending order: a poll goes out 2,500 ms after the previous one was sent, or after its
 * answer (or failure) when that came first, so a poll that never answers cannot end the polling.
 * A final status, watching another order or stopping discards late answers.
 */
export class OrderPoller {
  private timer: ReturnType<typeof setTimeout> | undefined;
  private generation = 0;
  private readonly announced = new Set<string>();

  constructor(private readonly options: OrderPollerOptions) {}

  watch(order: PaymentOrder): void {
    this.stop();
    if (order.status === 'pending') this.schedule(String(order.id), this.generation);
  }

  stop(): void {
    this.generation += 1;
    if (this.timer !== undefined) clearTimeout(this.timer);
    this.timer = undefined;
  }

  /** Starts the count to the next poll again. */
  private schedule(id: string, generation: number): void {
    if (this.timer !== undefined) clearTimeout(this.timer);
    this.timer = setTimeout(() => void this.poll(id, generation), this.options.intervalMs ?? POLL_INTERVAL_MS);
  }

  private async poll(id: string, generation: number): Promise<void> {
    this.schedule(id, generation);
    let order: PaymentOrder;
    try {
      order = await this.options.fetchOrder(id);
    } catch {
      // A failed poll is ignored; the next one follows after the usual pause.
      if (generation === this.generation) this.schedule(id, generation);
      return;
    }
    if (generation !== this.generation) return;
    this.options.onOrder(order);
    if (order.status === 'pending') {
      this.schedule(id, generation);
      return;
    }
    this.stop();
    if (order.status === 'paid' && !this.announced.has(id)) {
      this.announced.add(id);
      this.options.onPaid(order);
    }
  }
}
