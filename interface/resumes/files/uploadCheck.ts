// What a resume file must be before it is sent: small enough, a known extension, and content that
// really is what the extension claims.
import { fileExtension } from './address';

export const MAX_RESUME_BYTES = 20 * 1024 * 1024;

export const TOO_LARGE = '简历文件不能超过 20MB';
export const UNSUPPORTED_FORMAT = '文件格式不支持，只能上传 PDF、PNG、JPG';
export const CONTENT_MISMATCH = '文件内容与扩展名不一致，请选择真实的 PDF、PNG 或 JPG 文件';

const SIGNATURES: Record<string, readonly number[]> = {
  pdf: [0x25, 0x50, 0x44, 0x46],
  png: [0x89, 0x50, 0x4e, 0x47],
  jpg: [0xff, 0xd8, 0xff],
};

export type UploadCheck = { ok: true; fileType: string } | { ok: false; message: string };

async function headOf(file: Blob): Promise<Uint8Array> {
  const head = file.slice(0, 8);
  if (typeof head.arrayBuffer === 'function') return new Uint8Array(await head.arrayBuffer());
  return new Uint8Array(await new Response(head).arrayBuffer());
}

/** Checks size, extension and leading bytes, in that order; `fileType` keeps the name's letter case. */
export async function checkResumeFile(file: File): Promise<UploadCheck> {
  if (file.size > MAX_RESUME_BYTES) return { ok: false, message: TOO_LARGE };
  const extension = fileExtension(file.name);
  const signature = SIGNATURES[extension.toLowerCase()];
  if (!signature) return { ok: false, message: UNSUPPORTED_FORMAT };
  const head = await headOf(file);
  if (!signature.every((byte, index) => head[index] === byte)) return { ok: false, message: CONTENT_MISMATCH };
  return { ok: true, fileType: extension || 'pdf' };
}
