import type { RecordId } from '../../../contract/records/common';
import { storeTake } from '../delivery';
import type { TakeDelivery } from '../delivery/measure';
import { readTakes } from '../delivery/store';
import { pcm16, storeAudio } from './audioStore';
import { notifyAudioStored } from './useStoredAudio';

const randomPart = () => crypto.getRandomValues(new Uint32Array(1))[0].toString(36);

/** A name for a take's audio, unique among the user's takes. */
export const newTakeId = (): string => `${Date.now().toString(36)}-${randomPart()}`;

/**
 * Keeps a take's figures and, beside them, its 16 kHz audio for replay. The audio is stored in the
 * background: a full or missing storage loses the replay, never the answer.
 */
export function keepTake(interviewId: RecordId, take: TakeDelivery, samples: Float32Array): void {
  const id = newTakeId();
  storeTake(interviewId, { ...take, id });
  const kept = new Set(readTakes(interviewId).flatMap((stored) => (stored.id === undefined ? [] : [stored.id])));
  storeAudio(interviewId, id, pcm16(samples), kept).then(notifyAudioStored, () => undefined);
}
