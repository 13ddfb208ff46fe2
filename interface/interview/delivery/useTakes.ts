import { useMemo, useSyncExternalStore } from 'react';
import type { RecordId } from '../../../contract/records/common';
import type { TakeDelivery } from './measure';
import { deliveryVersion, readTakes, subscribeDelivery } from './store';

/** The interview's stored takes, read again whenever a take is stored or removed. */
export function useTakes(interviewId: RecordId | null | undefined): TakeDelivery[] {
  const version = useSyncExternalStore(subscribeDelivery, deliveryVersion);
  return useMemo(
    () => (interviewId === null || interviewId === undefined ? [] : readTakes(interviewId)),
    // eslint-disable-next-line react-hooks/exhaustive-deps -- a new version means the stored takes changed
    [interviewId, version],
  );
}
