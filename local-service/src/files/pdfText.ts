import { Worker } from 'node:worker_threads';
import { fail, type Failure } from '../http/result.ts';
import type { ReaderInput } from './pdfTextReader.ts';

const MAX_PAGES = 30;
const TIME_LIMIT_MS = 15000;
const READER = new URL('./pdfTextReader.mjs', import.meta.url);

export const PDF_READ_TIMED_OUT = fail(422, '简历 PDF 内容过多，读取超时，请精简后重新上传');

export interface PdfTextOptions {
  /** Longest text kept; reading stops after the page that reaches it. */
  maxChars?: number;
  timeLimitMs?: number;
}

/**
 * Text of the first 30 pages of a stored PDF, read as the page reads it. A PDF that cannot be read
 * (corrupt, encrypted, no text layer) gives empty text: the upload itself stays valid. The file is
 * read and parsed in a thread of its own, so a heavy one never holds other requests, and that thread
 * is ended when the time runs out.
 */
export function pdfText(file: string, { maxChars = Infinity, timeLimitMs = TIME_LIMIT_MS }: PdfTextOptions = {}): Promise<string | Failure> {
  const input: ReaderInput = { file, pageLimit: MAX_PAGES, maxChars };
  // Not the service's own flags (tsx's loader among them): the reader's entry loads what it needs.
  const worker = new Worker(READER, { workerData: input, execArgv: [] });
  return new Promise((resolve) => {
    // The first outcome wins; the listeners stay, so an error the ending thread still raises is absorbed.
    const finish = (outcome: string | Failure) => {
      clearTimeout(timer);
      void worker.terminate();
      resolve(outcome);
    };
    const timer = setTimeout(() => finish(PDF_READ_TIMED_OUT), timeLimitMs);
    worker.on('message', (text: string) => finish(text));
    worker.on('error', () => finish(''));
    worker.on('exit', () => finish(''));
  });
}
