import { fail, type Failure } from '../http/result.ts';

export interface WavInfo {
  format: number;
  channels: number;
  sampleRate: number;
  bitsPerSample: number;
  /** Offset and length of the sample data. */
  dataOffset: number;
  dataBytes: number;
}

const ascii = (bytes: Buffer, offset: number) => bytes.toString('latin1', offset, offset + 4);

/** Walks the RIFF chunks of a WAV file; a streamed file may give its last chunk's size as "unknown". */
export function readWav(bytes: Buffer): WavInfo | Failure {
  if (bytes.length < 12 || ascii(bytes, 0) !== 'RIFF' || ascii(bytes, 8) !== 'WAVE') {
    return fail(400, '录音不是有效的 WAV 文件');
  }
  let offset = 12;
  let fmt: Omit<WavInfo, 'dataOffset' | 'dataBytes'> | null = null;
  while (offset + 8 <= bytes.length) {
    const id = ascii(bytes, offset);
    const size = bytes.readUInt32LE(offset + 4);
    const body = offset + 8;
    if (id === 'fmt ') {
      if (size < 16 || body + 16 > bytes.length) return fail(400, '录音文件的格式信息不完整');
      fmt = {
        format: bytes.readUInt16LE(body),
        channels: bytes.readUInt16LE(body + 2),
        sampleRate: bytes.readUInt32LE(body + 4),
        bitsPerSample: bytes.readUInt16LE(body + 14),
      };
    } else if (id === 'data') {
      if (!fmt) return fail(400, '录音文件的格式信息不完整');
      return { ...fmt, dataOffset: body, dataBytes: Math.min(size, bytes.length - body) };
    }
    offset = body + size + (size % 2);
  }
  return fail(400, fmt ? '录音文件没有音频数据' : '录音文件的格式信息不完整');
}

/** Checks the upload format of a take: 16 kHz, mono, 16-bit PCM. */
export function checkTake(info: WavInfo): Failure | null {
  if (info.format !== 1 || info.bitsPerSample !== 16) return fail(400, '录音格式不正确：需要 16 位 PCM 编码的 WAV 音频');
  if (info.channels !== 1) return fail(400, `录音格式不正确：需要单声道音频，收到的是 ${info.channels} 声道`);
  if (info.sampleRate !== 16000) return fail(400, `录音格式不正确：需要 16 kHz 采样率，收到的是 ${info.sampleRate} Hz`);
  if (info.dataBytes < 2) return fail(400, '录音内容为空');
  return null;
}

/** espeak-ng writes sizes of "unknown length" when streaming; fix them so every decoder accepts the file. */
export function withExactSizes(bytes: Buffer): Buffer {
  const info = readWav(bytes);
  if ('failure' in info) return bytes;
  const fixed = Buffer.from(bytes);
  fixed.writeUInt32LE(fixed.length - 8, 4);
  fixed.writeUInt32LE(fixed.length - info.dataOffset, info.dataOffset - 4);
  return fixed;
}
