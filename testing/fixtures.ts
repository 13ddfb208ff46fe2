// Small real files for tests: a text PDF, PNG and JPEG headers, WAV recordings.

/** A one-page PDF with the given ASCII lines in Helvetica, with a correct cross-reference table. */
export function textPdf(lines: string[]): Buffer {
  const stream = ['BT', '/F1 12 Tf', '50 780 Td', '14 TL', ...lines.map((line) => `(${line.replace(/[()\\]/g, '\\$&')}) '`), 'ET'].join('\n');
  const objects = [
    '<< /Type /Catalog /Pages 2 0 R >>',
    '<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
    '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 5 0 R >> >> /Contents 4 0 R >>',
    `<< /Length ${Buffer.byteLength(stream)} >>\nstream\n${stream}\nendstream`,
    '<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>',
  ];
  return pdfOfObjects(objects);
}

/** A PDF of these objects, numbered from 1 (the first is the catalog), with its cross-reference table. */
export function pdfOfObjects(objects: readonly string[]): Buffer {
  const parts = ['%PDF-1.4\n'];
  const offsets: number[] = [];
  let offset = parts[0]!.length;
  objects.forEach((object, index) => {
    const part = `${index + 1} 0 obj\n${object}\nendobj\n`;
    offsets.push(offset);
    parts.push(part);
    offset += Buffer.byteLength(part, 'latin1');
  });
  parts.push(`xref\n0 ${objects.length + 1}\n0000000000 65535 f \n`);
  parts.push(...offsets.map((at) => `${String(at).padStart(10, '0')} 00000 n \n`));
  parts.push(`trailer\n<< /Size ${objects.length + 1} /Root 1 0 R >>\nstartxref\n${offset}\n%%EOF\n`);
  return Buffer.from(parts.join(''), 'latin1');
}

export const PNG_BYTES = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 0x0d]);
export const JPG_BYTES = Buffer.from([0xff, 0xd8, 0xff, 0xe0, 0, 0x10, 0x4a, 0x46, 0x49, 0x46, 0, 1]);

/** A PCM WAV of a 440 Hz tone. */
export function wav({ sampleRate = 16000, channels = 1, bits = 16, seconds = 1, format = 1 } = {}): Buffer {
  const frames = Math.round(sampleRate * seconds);
  const bytesPerSample = bits / 8;
  const dataBytes = frames * channels * bytesPerSample;
  const file = Buffer.alloc(44 + dataBytes);
  file.write('RIFF', 0, 'latin1');
  file.writeUInt32LE(36 + dataBytes, 4);
  file.write('WAVE', 8, 'latin1');
  file.write('fmt ', 12, 'latin1');
  file.writeUInt32LE(16, 16);
  file.writeUInt16LE(format, 20);
  file.writeUInt16LE(channels, 22);
  file.writeUInt32LE(sampleRate, 24);
  file.writeUInt32LE(sampleRate * channels * bytesPerSample, 28);
  file.writeUInt16LE(channels * bytesPerSample, 32);
  file.writeUInt16LE(bits, 34);
  file.write('data', 36, 'latin1');
  file.writeUInt32LE(dataBytes, 40);
  if (bits === 16) {
    for (let frame = 0; frame < frames; frame += 1) {
      const sample = Math.round(Math.sin((2 * Math.PI * 440 * frame) / sampleRate) * 12000);
      for (let channel = 0; channel < channels; channel += 1) file.writeInt16LE(sample, 44 + (frame * channels + channel) * 2);
    }
  }
  return file;
}

export const SAMPLE_JD = [
  '高级前端工程师',
  '公司：星河科技有限公司',
  '薪资：20-30K',
  '经验要求：3-5年',
  '工作地点：上海',
  '岗位职责：',
  '1. 负责核心产品的前端架构设计与开发',
  '2. 推动前端工程化与性能优化',
  '3. 与产品、设计协作完成需求落地',
  '任职要求：',
  '1. 本科及以上学历，3年以上前端开发经验',
  '2. 精通 React、TypeScript，熟悉 Node.js',
  '3. 有性能优化与微服务经验者优先',
].join('\n');
