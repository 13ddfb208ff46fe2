import { documentText } from '../../../interface/resumes/files/pageText.ts';

const MAX_PAGES = 30;
const TIME_LIMIT_MS = 15000;

/**
 * Text of the first 30 pages of a PDF, read as the page reads it. A PDF that cannot be read
 * (corrupt, encrypted, no text layer) gives empty text: the upload itself stays valid.
 */
const loadReader = () => import('pdfjs-dist/legacy/build/pdf.mjs');

/** Loads the PDF reader ahead of the first upload, which would otherwise wait for it. */
export function warmPdfReader(): void {
  loadReader().catch(() => undefined);
}

export async function pdfText(bytes: Buffer): Promise<string> {
  const pdfjs = await loadReader();
  const task = pdfjs.getDocument({
    data: new Uint8Array(bytes),
    isEvalSupported: false,
    disableFontFace: true,
    useSystemFonts: false,
    stopAtErrors: false,
    verbosity: 0,
  });
  let timer: NodeJS.Timeout | undefined;
  const timeout = new Promise<string>((resolve) => {
    timer = setTimeout(() => resolve(''), TIME_LIMIT_MS);
  });
  const read = (async () => {
    const document = await task.promise;
    return (await documentText(document, MAX_PAGES)).trim();
  })().catch(() => '');
  try {
    return await Promise.race([read, timeout]);
  } finally {
    clearTimeout(timer);
    await task.destroy().catch(() => undefined);
  }
}
