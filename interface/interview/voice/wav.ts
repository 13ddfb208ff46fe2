/** The service's transcription takes 16 kHz mono 16-bit PCM. */
export const TARGET_RATE = 16000;
export const HEADER_BYTES = 44;
/** Bytes turned into text at a time; larger argument lists overflow the call stack. */
export const BASE64_PIECE = 32768;

function joinBlocks(blocks: readonly Float32Array[]): Float32Array {
  if (blocks.length === 1) return blocks[0];
  const total = blocks.reduce((sum, block) => sum + block.length, 0);
  const joined = new Float32Array(total);
  let offset = 0;
  for (const block of blocks) {
    joined.set(block, offset);
    offset += block.length;
  }
  return joined;
}

/** Linear interpolation to 16 kHz, no filtering; always at least one output sample. */
export function resample(x: Float32Array, captureRate: number): Float32Array {
  const n = x.length;
  const r = captureRate / TARGET_RATE;
  const m = Math.max(1, Math.floor(n / r));
  const y = new Float32Array(m);
  for (let k = 0; k < m; k += 1) {
    const p = k * r;
    const i = Math.floor(p);
    const f = p - i;
    const a = i < n ? x[i] : 0;
    const b = n > 0 && i < n ? x[Math.min(i + 1, n - 1)] : a;
    y[k] = a + (b - a) * f;
  }
  return y;
}

/** Clamped to ±1 and truncated toward zero, so −1 gives −32767. */
export function quantise(sample: number): number {
  const clamped = sample > 1 ? 1 : sample < -1 ? -1 : sample;
  return Math.trunc(clamped * 32767) | 0;
}

/** The whole file: 44-byte header and the samples, little-endian. */
export function encodeWav(blocks: readonly Float32Array[], captureRate: number): Uint8Array {
  const y = resample(joinBlocks(blocks), captureRate);
  const dataBytes = 2 * y.length;
  const bytes = new Uint8Array(HEADER_BYTES + dataBytes);
  const view = new DataView(bytes.buffer);
  const ascii = (offset: number, text: string) => {
    for (let index = 0; index < text.length; index += 1) bytes[offset + index] = text.charCodeAt(index);
  };
  ascii(0, 'RIFF');
  view.setUint32(4, 36 + dataBytes, true);
  ascii(8, 'WAVE');
  ascii(12, 'fmt ');
  view.setUint32(16, 16, true);
  view.setUint16(20, 1, true);
  view.setUint16(22, 1, true);
  view.setUint32(24, TARGET_RATE, true);
  view.setUint32(28, TARGET_RATE * 2, true);
  view.setUint16(32, 2, true);
  view.setUint16(34, 16, true);
  ascii(36, 'data');
  view.setUint32(40, dataBytes, true);
  for (let k = 0; k < y.length; k += 1) view.setInt16(HEADER_BYTES + 2 * k, quantise(y[k]), true);
  return bytes;
}

/** Standard Base64 of the bytes as one continuous text. */
export function base64OfBytes(bytes: Uint8Array): string {
  const pieces: string[] = [];
  for (let offset = 0; offset < bytes.length; offset += BASE64_PIECE) {
    pieces.push(String.fromCharCode.apply(null, bytes.subarray(offset, offset + BASE64_PIECE) as unknown as number[]));
  }
  return btoa(pieces.join(''));
}

/** What a take sends: the Base64 text of its WAV file. */
export function wavBase64(blocks: readonly Float32Array[], captureRate: number): string {
  return base64OfBytes(encodeWav(blocks, captureRate));
}
