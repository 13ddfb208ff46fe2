/** The service's transcription takes 16 kHz mono 16-bit PCM. */
export const TARGET_RATE = 16000;
export const HEADER_BYTES = 44;
/** Bytes turned into text at a time; larger argument lists overflow the call stack. */
export const BASE64_PIECE = 32768;

/**
 * Linear interpolation to 16 kHz over the blocks as one sequence, no filtering; always at least one
 * output sample. The blocks are walked one after the other instead of being joined: a minute of
 * capture is 11 MB of samples.
 */
export function resample(blocks: readonly Float32Array[], captureRate: number): Float32Array {
  const n = blocks.reduce((sum, block) => sum + block.length, 0);
  const r = captureRate / TARGET_RATE;
  const m = Math.max(1, Math.floor(n / r));
  const y = new Float32Array(m);
  let k = 0;
  let start = 0;
  for (let index = 0; index < blocks.length && k < m; index += 1) {
    const block = blocks[index];
    const length = block.length;
    const end = start + length;
    // The sample after this block's last one, for the interpolation across the boundary.
    const following = nextSample(blocks, index);
    for (; k < m; k += 1) {
      const p = k * r;
      const i = Math.floor(p);
      if (i >= end) break;
      const j = i - start;
      const a = block[j];
      const b = j + 1 < length ? block[j + 1] : i + 1 < n ? following : a;
      y[k] = a + (b - a) * (p - i);
    }
    start = end;
  }
  return y;
}

/** First sample after the given block, skipping empty blocks; 0 when there is none. */
function nextSample(blocks: readonly Float32Array[], index: number): number {
  for (let next = index + 1; next < blocks.length; next += 1) if (blocks[next].length > 0) return blocks[next][0];
  return 0;
}

const LITTLE_ENDIAN = new Uint8Array(new Uint16Array([1]).buffer)[0] === 1;

/** Clamped to ±1 and truncated toward zero, so −1 gives −32767. */
export function quantise(sample: number): number {
  const clamped = sample > 1 ? 1 : sample < -1 ? -1 : sample;
  return Math.trunc(clamped * 32767) | 0;
}

/** The whole file: 44-byte header and the samples, little-endian. */
export function encodeWav(blocks: readonly Float32Array[], captureRate: number): Uint8Array {
  return wavOfSamples(resample(blocks, captureRate));
}

/** The file of samples already at 16 kHz. */
export function wavOfSamples(y: Float32Array): Uint8Array {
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
  if (LITTLE_ENDIAN) {
    const samples = new Int16Array(bytes.buffer, HEADER_BYTES, y.length);
    for (let k = 0; k < y.length; k += 1) samples[k] = quantise(y[k]);
  } else {
    for (let k = 0; k < y.length; k += 1) view.setInt16(HEADER_BYTES + 2 * k, quantise(y[k]), true);
  }
  return bytes;
}

type NativeBase64 = Uint8Array & { toBase64?: () => string };

/** Standard Base64 of the bytes as one continuous text. */
export function base64OfBytes(bytes: Uint8Array): string {
  // Engines with the native encoder need no pieces: it takes any length at once and is far faster.
  const native = bytes as NativeBase64;
  if (typeof native.toBase64 === 'function') return native.toBase64();
  return base64InPieces(bytes);
}

/** Bytes to a binary string a piece at a time (argument lists have a size limit), then one Base64 text. */
export function base64InPieces(bytes: Uint8Array): string {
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
