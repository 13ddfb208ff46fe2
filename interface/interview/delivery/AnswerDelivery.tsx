import { deliveryLine, type TakeDelivery } from './measure';
import './delivery.css';

/** The quiet line under a spoken answer. */
export function AnswerDelivery({ take }: { take: TakeDelivery }) {
  return <p className="delivery-line">{deliveryLine(take)}</p>;
}
