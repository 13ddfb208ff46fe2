/** Voice activity of a take's 16 kHz samples, the same samples its WAV file is made from. */
export const SAMPLE_RATE = 16000;
/** 20 ms frames. */
export const FRAME_SAMPLES = 320;
const FRAME_MS = (FRAME_SAMPLES / SAMPLE_RATE) * 1000;

/** A frame this far above the room's noise floor is voice. */
const VOICE_MARGIN_DB = 10;
/** Below this nothing is voice, however quiet the room. */
const ABSOLUTE_GATE_DB = -60;
/** Gaps shorter than this are the flow of speech (between syllables, at commas) and join voiced frames into one part. */
const BRIDGE_MS = 500;
/** Voiced bursts shorter than this are clicks and knocks. */
const SHORTEST_VOICE_MS = 100;
/** A silence this long between voiced parts is a pause. */
export const PAUSE_MS = 1500;
/** Speech whose loud frames stay under this level is far below normal speaking level. */
const QUIET_DB = -38;
/** The floor follows a quieter room at once and a louder one over about a second. */
const FLOOR_FALL = 0.3;
const FLOOR_RISE = 0.02;
/** The first two seconds read, from either end of a take, whose quietest frames give the floor to start from. */
const FIRST_FLOOR_FRAMES = 100;

export interface VoiceActivity {
  /** Time from the first voiced part to the end of the last, hesitations included, pauses not. */
  speakingMs: number;
  /** Lengths of the silences of at least 1.5 s between voiced parts, in order. */
  pausesMs: number[];
  /** Level of the loud voiced frames (90th percentile, dBFS); -Infinity without voice. */
  voiceLevelDb: number;
  quiet: boolean;
  /** The voiced parts as [start, end) in ms from the take's start: where the answer was spoken. */
  segments: Array<[number, number]>;
  /** Length of the whole take. */
  durationMs: number;
}

const SILENT_DB = -100;
/** Quieter than any microphone's own noise. */
const DIGITAL_SILENCE_DB = -80;

function frameLevels(samples: Float32Array): Float64Array {
  const frames = Math.floor(samples.length / FRAME_SAMPLES);
  const levels = new Float64Array(frames);
  for (let frame = 0, offset = 0; frame < frames; frame += 1) {
    let sum = 0;
    const end = offset + FRAME_SAMPLES;
    for (; offset < end; offset += 1) sum += samples[offset] * samples[offset];
    const power = sum / FRAME_SAMPLES;
    levels[frame] = power > 1e-10 ? 10 * Math.log10(power) : SILENT_DB;
  }
  return levels;
}

function percentile(values: Float64Array, share: number): number {
  if (values.length === 0) return SILENT_DB;
  const sorted = Float64Array.from(values).sort();
  return sorted[Math.min(sorted.length - 1, Math.floor(share * sorted.length))];
}

/**
 * Frames above a noise floor that follows the room, reading the take in one direction. The floor starts
 * at the quietest tenth of the sounding frames of the first seconds read. Frames of (near) digital
 * silence, which noise suppression and gaps in synthetic audio give, say nothing about the room and
 * leave the floor alone.
 */
function aboveFloor(levels: Float64Array, step: 1 | -1): Uint8Array {
  const voiced = new Uint8Array(levels.length);
  const start = step === 1 ? 0 : levels.length - 1;
  const opening = step === 1 ? levels.subarray(0, FIRST_FLOOR_FRAMES) : levels.subarray(Math.max(0, levels.length - FIRST_FLOOR_FRAMES));
  const sounding = opening.filter((level) => level > DIGITAL_SILENCE_DB);
  let floor = sounding.length === 0 ? SILENT_DB : percentile(sounding, 0.1);
  for (let frame = start; frame >= 0 && frame < levels.length; frame += step) {
    const level = levels[frame];
    if (level <= DIGITAL_SILENCE_DB) continue;
    if (level > floor + VOICE_MARGIN_DB && level > ABSOLUTE_GATE_DB) {
      voiced[frame] = 1;
    } else {
      floor += (level - floor) * (level < floor ? FLOOR_FALL : FLOOR_RISE);
    }
  }
  return voiced;
}

/**
 * Voiced frames: above the floor read forwards and read backwards. Noise that rises and stays (a fan,
 * traffic) is louder than the floor in every later frame, so read forwards the floor never learns it;
 * read backwards the same rise is a fall, which the floor follows at once. The other way round for
 * noise that stops.
 */
function voicedFrames(levels: Float64Array): Uint8Array {
  const forwards = aboveFloor(levels, 1);
  const backwards = aboveFloor(levels, -1);
  return forwards.map((voiced, frame) => voiced & backwards[frame]);
}

/** Runs of voiced frames as [start, end) frame pairs, short gaps bridged and clicks dropped. */
function voicedParts(voiced: Uint8Array): Array<[number, number]> {
  const bridge = Math.round(BRIDGE_MS / FRAME_MS);
  const shortest = Math.round(SHORTEST_VOICE_MS / FRAME_MS);
  const parts: Array<[number, number]> = [];
  let frame = 0;
  while (frame < voiced.length) {
    if (!voiced[frame]) {
      frame += 1;
      continue;
    }
    const start = frame;
    while (frame < voiced.length && voiced[frame]) frame += 1;
    const last = parts[parts.length - 1];
    if (last && start - last[1] < bridge) last[1] = frame;
    else parts.push([start, frame]);
  }
  return parts.filter(([start, end]) => end - start >= shortest);
}

export function voiceActivity(samples: Float32Array): VoiceActivity {
  const levels = frameLevels(samples);
  const voiced = voicedFrames(levels);
  const parts = voicedParts(voiced);
  let speakingFrames = 0;
  const pausesMs: number[] = [];
  parts.forEach(([start, end], index) => {
    speakingFrames += end - start;
    if (index === 0) return;
    const gapFrames = start - parts[index - 1][1];
    // A hesitation shorter than a pause is still part of speaking the answer.
    if (gapFrames * FRAME_MS >= PAUSE_MS) pausesMs.push(gapFrames * FRAME_MS);
    else speakingFrames += gapFrames;
  });
  const voicedLevels = Float64Array.from(parts.flatMap(([start, end]) => Array.from(levels.subarray(start, end)).filter((_, index) => voiced[start + index] === 1)));
  const voiceLevelDb = voicedLevels.length === 0 ? -Infinity : percentile(voicedLevels, 0.9);
  return {
    speakingMs: speakingFrames * FRAME_MS,
    pausesMs,
    voiceLevelDb,
    quiet: parts.length > 0 && voiceLevelDb < QUIET_DB,
    segments: parts.map(([start, end]) => [start * FRAME_MS, end * FRAME_MS]),
    durationMs: Math.round((samples.length / SAMPLE_RATE) * 1000),
  };
}
