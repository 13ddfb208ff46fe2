// The resume file utilities other views use: address, kind, text and page images.
import { serviceBaseUrl } from '../../service';
import { resolveFileAddress } from './address';
import { loadFileBytes } from './load';
import { pdfPageImagesFromBytes, pdfTextFromBytes } from './pdf';

/** A resume's `file_url` resolved against the service's origin. */
export function resolveResumeAddress(fileUrl: string): string {
  return resolveFileAddress(fileUrl, serviceBaseUrl());
}

/** Text of the first 30 pages of the PDF at a resolved address. */
export async function extractPdfText(address: string): Promise<string> {
  return pdfTextFromBytes(await loadFileBytes(address));
}

// The pages last drawn, with a copy of their file's bytes (the reader takes the bytes it is given):
// the same file previewed again shows at once, without drawing every page and the memory that costs.
let lastDrawn: { bytes: Uint8Array; images: string[] } | null = null;

function sameBytes(a: Uint8Array, b: Uint8Array): boolean {
  if (a.length !== b.length) return false;
  for (let index = 0; index < a.length; index += 1) if (a[index] !== b[index]) return false;
  return true;
}

/** Every page of the PDF at a resolved address as a JPEG data URL. */
export async function renderPdfPages(address: string): Promise<string[]> {
  const bytes = await loadFileBytes(address);
  if (lastDrawn && sameBytes(lastDrawn.bytes, bytes)) return lastDrawn.images;
  const kept = bytes.slice();
  const images = await pdfPageImagesFromBytes(bytes);
  lastDrawn = { bytes: kept, images };
  return images;
}
