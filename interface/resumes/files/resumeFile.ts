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

/** Every page of the PDF at a resolved address as a JPEG data URL. */
export async function renderPdfPages(address: string): Promise<string[]> {
  return pdfPageImagesFromBytes(await loadFileBytes(address));
}
