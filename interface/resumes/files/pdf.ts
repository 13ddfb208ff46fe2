// PDF reading with pdf.js. The library and its worker are fetched on first use only, so the main
// script stays small; parsing runs in the worker, off the page's thread.
import type { PDFDocumentProxy, PDFWorker } from 'pdfjs-dist';
import { documentText } from '../../../contract/pdfText';

export const TEXT_PAGE_LIMIT = 30;
export const PAGE_IMAGE_SCALE = 1.45;
export const PAGE_IMAGE_QUALITY = 0.92;

type PdfJs = typeof import('pdfjs-dist');

let library: Promise<PdfJs> | null = null;

function loadLibrary(): Promise<PdfJs> {
  library ??= Promise.all([import('pdfjs-dist'), import('pdfjs-dist/build/pdf.worker.min.mjs?url')])
    .then(([pdfjs, worker]) => {
      pdfjs.GlobalWorkerOptions.workerSrc = worker.default;
      return pdfjs;
    })
    .catch((error: unknown) => {
      library = null;
      throw error;
    });
  return library;
}

let worker: PDFWorker | null = null;

// One worker serves every document: the web process does not give back all of a worker thread's
// memory when it ends, so a worker per preview grew it with each one.
function sharedWorker(pdfjs: PdfJs): PDFWorker {
  if (!worker || worker.destroyed) worker = new pdfjs.PDFWorker();
  return worker;
}

function readFailure(error: unknown): Error {
  const name = error instanceof Error ? error.name : '';
  if (name === 'PasswordException') return new Error('PDF 文件已加密，无法读取');
  if (name === 'InvalidPDFException') return new Error('PDF 文件已损坏，无法读取');
  const detail = error instanceof Error ? error.message : String(error);
  return new Error(detail ? `无法读取 PDF 文件：${detail}` : '无法读取 PDF 文件');
}

/** Opens the bytes, runs `read` and always releases the document; the shared worker stays. */
async function withDocument<T>(bytes: Uint8Array, read: (document: PDFDocumentProxy) => Promise<T>): Promise<T> {
  let pdfjs: PdfJs;
  try {
    pdfjs = await loadLibrary();
  } catch (error) {
    throw readFailure(error);
  }
  // Embedded fonts are drawn as outlines rather than added to the page as font faces: the web process
  // did not give back a closed document's faces, so each preview left it larger.
  const task = pdfjs.getDocument({ data: bytes, isEvalSupported: false, disableFontFace: true, worker: sharedWorker(pdfjs) });
  let document: PDFDocumentProxy;
  try {
    document = await task.promise;
  } catch (error) {
    await task.destroy();
    throw readFailure(error);
  }
  try {
    return await read(document);
  } catch (error) {
    throw readFailure(error);
  } finally {
    await document.destroy();
  }
}

/** Text of the first 30 pages: items joined by spaces, pages by line feeds. */
export function pdfTextFromBytes(bytes: Uint8Array): Promise<string> {
  return withDocument(bytes, (document) => documentText(document, TEXT_PAGE_LIMIT));
}

/** Every page as a JPEG data URL; a page without a drawing surface is left out. */
export function pdfPageImagesFromBytes(bytes: Uint8Array): Promise<string[]> {
  return withDocument(bytes, async (document) => {
    const images: string[] = [];
    for (let number = 1; number <= document.numPages; number += 1) {
      const page = await document.getPage(number);
      const viewport = page.getViewport({ scale: PAGE_IMAGE_SCALE });
      const canvas = window.document.createElement('canvas');
      canvas.width = Math.floor(viewport.width);
      canvas.height = Math.floor(viewport.height);
      const context = canvas.getContext('2d');
      if (context) {
        await page.render({ canvas, canvasContext: context, viewport }).promise;
        images.push(canvas.toDataURL('image/jpeg', PAGE_IMAGE_QUALITY));
      }
      canvas.width = 0;
      canvas.height = 0;
      page.cleanup();
    }
    return images;
  });
}
