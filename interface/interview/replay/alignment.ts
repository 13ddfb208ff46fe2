// Where in a take its words fell. Voice activity tells when the answer was spoken; the recogniser's
// text tells what. The units of the text are laid over the voiced parts in proportion to their
// length, and a boundary between two parts moves onto a nearby punctuation mark, where the
// recogniser heard the break. Word times are therefore estimates; pauses are measured.
import { findFillers } from '../delivery/spokenText';
import { PAUSE_MS } from '../delivery/voiceActivity';
import { seconds, type TakeDelivery } from '../delivery/measure';
import { clockText } from '../clock';

export type Mark = { kind: 'pause'; atMs: number; lengthMs: number } | { kind: 'filler'; atMs: number; word: string };

export interface Timeline {
  durationMs: number;
  /** Voiced parts, [start, end) ms. */
  segments: Array<[number, number]>;
  /** Pauses and filler words in time order. */
  marks: Mark[];
}

interface Unit {
  /** Index of its first character in the text. */
  at: number;
  length: number;
  /** A punctuation mark stands between this unit and the one before. */
  breakBefore: boolean;
}

/** Characters, digits and Latin words, as pace counts them, full-width forms included. */
const UNIT = /\p{Script=Han}|[0-9０-９]|[A-Za-zＡ-Ｚａ-ｚ]+(?:['’][A-Za-zＡ-Ｚａ-ｚ]+)*/gu;
const BREAK = /\p{P}/u;
/** How far, as a share of a part's units, a boundary may move to reach a punctuation mark. */
const SNAP_SHARE = 0.3;

function unitsOf(text: string): Unit[] {
  const units: Unit[] = [];
  let previousEnd = 0;
  for (const match of text.matchAll(UNIT)) {
    const at = match.index ?? 0;
    units.push({ at, length: match[0].length, breakBefore: units.length > 0 && BREAK.test(text.slice(previousEnd, at)) });
    previousEnd = at + match[0].length;
  }
  return units;
}

/** Index of the first unit of each part after the first, then the number of units. */
function boundaries(units: readonly Unit[], segments: ReadonlyArray<[number, number]>): number[] {
  const n = units.length;
  const total = segments.reduce((sum, [start, end]) => sum + (end - start), 0);
  const result: number[] = [];
  let spoken = 0;
  let previous = 0;
  for (let index = 0; index < segments.length - 1; index += 1) {
    const length = segments[index][1] - segments[index][0];
    spoken += length;
    const ideal = (n * spoken) / total;
    const reach = Math.max(1, Math.round(((n * length) / total) * SNAP_SHARE));
    let chosen = Math.round(ideal);
    let nearest = Infinity;
    for (let at = Math.max(previous, Math.ceil(ideal - reach)); at <= Math.min(n - 1, Math.floor(ideal + reach)); at += 1) {
      if (units[at].breakBefore && Math.abs(at - ideal) < nearest) {
        nearest = Math.abs(at - ideal);
        chosen = at;
      }
    }
    previous = Math.min(n, Math.max(previous, chosen));
    result.push(previous);
  }
  result.push(n);
  return result;
}

/** Estimated start of every unit, in ms; each part's units share its time evenly. */
function unitStarts(units: readonly Unit[], segments: ReadonlyArray<[number, number]>): number[] {
  const starts: number[] = [];
  let first = 0;
  boundaries(units, segments).forEach((last, index) => {
    const [start, end] = segments[index];
    const count = last - first;
    for (let unit = 0; unit < count; unit += 1) starts.push(start + ((end - start) * unit) / count);
    first = last;
  });
  return starts;
}

const isPair = (value: unknown): value is [number, number] =>
  Array.isArray(value) && value.length === 2 && value.every((n) => typeof n === 'number' && Number.isFinite(n)) && value[0] < value[1];

/** The voiced parts as stored, in order and apart; none when the figures hold no usable parts. */
function cleanSegments(value: unknown): Array<[number, number]> {
  if (!Array.isArray(value) || !value.every(isPair)) return [];
  return value.every((pair, index) => index === 0 || value[index - 1][1] <= pair[0]) ? (value as Array<[number, number]>) : [];
}

/** The timeline of a take and the text it became; null for figures kept without their voiced parts. */
export function takeTimeline(text: string, take: TakeDelivery): Timeline | null {
  const segments = cleanSegments(take.segments);
  if (segments.length === 0) return null;
  const last = segments[segments.length - 1][1];
  const durationMs = typeof take.durationMs === 'number' && take.durationMs >= last ? take.durationMs : last;
  const marks: Mark[] = [];
  segments.forEach(([start], index) => {
    const gap = index === 0 ? 0 : start - segments[index - 1][1];
    if (gap >= PAUSE_MS) marks.push({ kind: 'pause', atMs: segments[index - 1][1], lengthMs: gap });
  });
  const units = unitsOf(text);
  if (units.length > 0) {
    const starts = unitStarts(units, segments);
    const unitAt = new Map(units.map((unit, index) => [unit.at, index]));
    for (const { word, at } of findFillers(text)) {
      const unit = unitAt.get(at);
      if (unit !== undefined) marks.push({ kind: 'filler', atMs: Math.round(starts[unit]), word });
    }
  }
  marks.sort((a, b) => a.atMs - b.atMs);
  return { durationMs, segments, marks };
}

/** Minutes and seconds into the take: 00:12. */
export const clock = (ms: number): string => clockText(ms / 1000);

/** What a mark says: 00:12 停顿 2.1 秒, 00:20 口头禅「然后」. */
export function markText(mark: Mark): string {
  return mark.kind === 'pause' ? `${clock(mark.atMs)} 停顿 ${seconds(mark.lengthMs)} 秒` : `${clock(mark.atMs)} 口头禅「${mark.word}」`;
}

export const ESTIMATE_NOTE = '时间为估算：按语音活动把识别文字对齐到说话片段';
export const MEASURED_NOTE = '由语音活动测得';

/** A mark's tooltip: pauses are measured, word times estimated. */
export const markTip = (mark: Mark): string => `${markText(mark)} · ${mark.kind === 'pause' ? MEASURED_NOTE : ESTIMATE_NOTE}`;
