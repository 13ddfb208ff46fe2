import { countFillers, spokenUnits } from './spokenText';
import type { VoiceActivity } from './voiceActivity';

/** The figures of one take, as kept on this machine; its recognised text is known only by its key. */
export interface TakeDelivery {
  /** Key of the recognised text, to find the answer that the take became. */
  key: string;
  /** Key of the text sent instead, when the user corrected the recognised text before sending it. */
  sentKey?: string;
  speakingMs: number;
  pausesMs: number[];
  units: number;
  fillers: number;
  fillerWords: Record<string, number>;
  quiet: boolean;
  /** Names the take's audio where this machine keeps it. */
  id?: string;
  /** The voiced parts as [start, end) ms: where in the take the answer was spoken. */
  segments?: Array<[number, number]>;
  durationMs?: number;
}

export type PaceBand = '偏慢' | '适中' | '偏快';

export const PACE_SLOW_BELOW = 180;
export const PACE_FAST_ABOVE = 260;
/** Less speech than this gives no pace worth showing. */
const SHORTEST_PACED_MS = 1000;
/** Nobody answers slower or faster than this: a pace outside it means the speech was not measured right. */
export const PLAUSIBLE_PACE = { lowest: 60, highest: 500 } as const;

/** Key of an answer text: the trimmed text's length and FNV-1a hash, so the text itself is not kept. */
export function answerKey(text: string): string {
  const trimmed = text.trim();
  let hash = 0x811c9dc5;
  for (let index = 0; index < trimmed.length; index += 1) {
    hash ^= trimmed.charCodeAt(index);
    hash = Math.imul(hash, 0x01000193);
  }
  return `${trimmed.length}-${(hash >>> 0).toString(36)}`;
}

export function takeDelivery(voice: VoiceActivity, text: string): TakeDelivery {
  const fillers = countFillers(text);
  const units = spokenUnits(text);
  return {
    key: answerKey(text),
    speakingMs: Math.round(voice.speakingMs),
    pausesMs: voice.pausesMs.map(Math.round),
    units,
    fillers: fillers.count,
    fillerWords: fillers.words,
    // Words were recognised but no voice stood out of the room: it was too quiet to be measured.
    quiet: voice.quiet || (units > 0 && voice.speakingMs === 0),
    segments: voice.segments.map(([start, end]) => [Math.round(start), Math.round(end)]),
    durationMs: voice.durationMs,
  };
}

/** Units per minute of speaking time; null when too little was spoken to tell or the figure cannot be right. */
export function paceOf(units: number, speakingMs: number): number | null {
  if (speakingMs < SHORTEST_PACED_MS || units === 0) return null;
  const pace = Math.round((units * 60000) / speakingMs);
  return pace < PLAUSIBLE_PACE.lowest || pace > PLAUSIBLE_PACE.highest ? null : pace;
}

/** A take's own pace; none for a quiet take, whose speaking time the room's noise may have swallowed. */
export const takePace = (take: TakeDelivery): number | null => (take.quiet ? null : paceOf(take.units, take.speakingMs));

export function paceBand(pace: number): PaceBand {
  return pace < PACE_SLOW_BELOW ? '偏慢' : pace > PACE_FAST_ABOVE ? '偏快' : '适中';
}

export const longestPause = (take: Pick<TakeDelivery, 'pausesMs'>): number => Math.max(0, ...take.pausesMs);

export const seconds = (ms: number): string => (ms / 1000).toFixed(1);

/** Fillers per 100 spoken units, one decimal. */
export const fillersPerHundred = (fillers: number, units: number): number => (units === 0 ? 0 : Math.round((fillers * 1000) / units) / 10);

/** The quiet line under an answer: 语速 212 字/分 · 停顿 1 次（最长 2.4 秒）· 口头禅 2 次. */
export function deliveryLine(take: TakeDelivery): string {
  const parts: string[] = [];
  const pace = takePace(take);
  if (pace !== null) parts.push(`语速 ${pace} 字/分`);
  const pauses = take.pausesMs.length;
  parts.push(pauses > 0 ? `停顿 ${pauses} 次（最长 ${seconds(longestPause(take))} 秒）` : '停顿 0 次');
  parts.push(`口头禅 ${take.fillers} 次`);
  if (take.quiet) parts.push('音量偏低');
  // The full-width bracket already spaces the separator after it.
  return parts.reduce((line, part) => (line === '' ? part : `${line}${line.endsWith('）') ? '' : ' '}· ${part}`), '');
}
