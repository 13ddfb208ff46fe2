export type FileKind = 'pdf' | 'png' | 'jpg';

const MAGIC: Record<FileKind, number[]> = {
  pdf: [0x25, 0x50, 0x44, 0x46],
  png: [0x89, 0x50, 0x4e, 0x47],
  jpg: [0xff, 0xd8, 0xff],
};

export const MIME: Record<FileKind, string> = { pdf: 'application/pdf', png: 'image/png', jpg: 'image/jpeg' };

/** The kind named by an extension ("jpeg" counts as JPG). */
export function kindOfExtension(extension: string): FileKind | null {
  const lower = extension.toLowerCase();
  if (lower === 'pdf' || lower === 'png' || lower === 'jpg') return lower;
  return lower === 'jpeg' ? 'jpg' : null;
}

/** The kind the bytes really are, by their first bytes. */
export function kindOfContent(bytes: Buffer): FileKind | null {
  return (Object.keys(MAGIC) as FileKind[]).find((kind) => MAGIC[kind].every((byte, index) => bytes[index] === byte)) ?? null;
}

export const extensionOf = (name: string): string => (name.includes('.') ? name.slice(name.lastIndexOf('.') + 1) : name);

/**
 * The name a stored file is served under: the uploaded name with the extension of what the file really
 * is, so a PDF uploaded as "evil.html" never reaches the disk as a page.
 */
export function servedName(uploaded: string, kind: FileKind): string {
  const base = uploaded.split(/[\\/]/).pop() ?? '';
  const dot = base.lastIndexOf('.');
  const stem = (dot > 0 ? base.slice(0, dot) : base).trim();
  return `${stem || 'resume'}.${kind}`;
}
