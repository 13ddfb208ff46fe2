// An answer for Chromium's fake microphone: two sentences spoken by espeak-ng with a silence of known
// length between them, at the capture's own rate, as a WAV file.
import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

/** The capture's own rate: Chromium plays a fake capture file of another rate a little too fast. */
const CAPTURE_RATE = 48000;

/** 16-bit mono samples of a WAV file espeak-ng wrote, with the sound's own start and end. */
function spoken(dir: string, sentence: string): { rate: number; samples: Int16Array } {
  const file = join(dir, `${sentence.length}.wav`);
  execFileSync('espeak-ng', ['-v', 'cmn', '-s', '175', '-w', file, sentence]);
  const bytes = readFileSync(file);
  const all = new Int16Array(bytes.buffer.slice(bytes.byteOffset + 44, bytes.byteOffset + bytes.length - ((bytes.length - 44) % 2)));
  const loud = (value: number) => Math.abs(value) > 300;
  const first = all.findIndex(loud);
  const last = all.length - 1 - [...all].reverse().findIndex(loud);
  return { rate: bytes.readUInt32LE(24), samples: all.slice(first, last + 1) };
}

function atCaptureRate({ rate, samples }: { rate: number; samples: Int16Array }): Int16Array {
  const out = new Int16Array(Math.floor((samples.length * CAPTURE_RATE) / rate));
  for (let k = 0; k < out.length; k += 1) {
    const p = (k * rate) / CAPTURE_RATE;
    const i = Math.floor(p);
    const b = samples[Math.min(i + 1, samples.length - 1)];
    out[k] = Math.round(samples[i] + (b - samples[i]) * (p - i));
  }
  return out;
}

/**
 * First sentence, the gap, second sentence, a short breath before the file starts again; written to
 * `dir`/answer.wav, whose path is answered.
 */
export function spokenWithGap(dir: string, first: string, second: string, gapSeconds: number): string {
  mkdirSync(dir, { recursive: true });
  const one = atCaptureRate(spoken(dir, first));
  const two = atCaptureRate(spoken(dir, second));
  const silence = (seconds: number) => new Int16Array(Math.round(seconds * CAPTURE_RATE));
  const parts = [one, silence(gapSeconds), two, silence(0.3)];
  const length = parts.reduce((sum, part) => sum + part.length, 0);
  const wav = Buffer.alloc(44 + 2 * length);
  wav.write('RIFF', 0, 'latin1');
  wav.writeUInt32LE(36 + 2 * length, 4);
  wav.write('WAVEfmt ', 8, 'latin1');
  wav.writeUInt32LE(16, 16);
  wav.writeUInt16LE(1, 20);
  wav.writeUInt16LE(1, 22);
  wav.writeUInt32LE(CAPTURE_RATE, 24);
  wav.writeUInt32LE(CAPTURE_RATE * 2, 28);
  wav.writeUInt16LE(2, 32);
  wav.writeUInt16LE(16, 34);
  wav.write('data', 36, 'latin1');
  wav.writeUInt32LE(2 * length, 40);
  let offset = 44;
  for (const part of parts) for (const value of part) offset = wav.writeInt16LE(value, offset);
  const file = join(dir, 'answer.wav');
  writeFileSync(file, wav);
  return file;
}
