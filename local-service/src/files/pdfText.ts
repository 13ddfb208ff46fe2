import { Worker } from 'node:worker_threads';
import { fail, type Failure } from '../http/result.ts';
import type { ReaderInput } from './pdfTextReader.ts';
import { Turns } from './turns.ts';

const MAX_PAGES = 30;
const TIME_LIMIT_MS = 15000;
const READER = new URL('./pdfTextReader.mjs', import.meta.url);
// A reader thread holds tens of megabytes while it reads: a few at once, taken in turns by their users.
const READERS = new Turns(2);

export const PDF_READ_TIMED_OUT = fail(422, '简历 PDF 内容过多，读取超时，请精简后重新上传');

export interface PdfTextOptions {
  /** Whose file it is: the readers are shared out by user. */
  owner?: string;
  /** Longest text kept; reading stops after the page that reaches it. */
  maxChars?: number;
  timeLimitMs?: number;
}

/**
 * Text of the first 30 pages of a stored PDF, read as the page reads it. A PDF that cannot be read
 * (corrupt, encrypted, no text layer) gives empty text: the upload itself stays valid. The file is
 * read and parsed in a thread of its own, so a heavy one never holds other requests, and that thread
 * is ended when the time runs out; the time counts from the thread's start, once it is the owner's turn.
 */
export function pdfText(file: string, { owner = '', maxChars = Infinity, timeLimitMs = TIME_LIMIT_MS }: PdfTextOptions = {}): Promise<string | Failure> {
  return READERS.run(owner, () => readInThread({ file, pageLimit: MAX_PAGES, maxChars }, timeLimitMs));
}

function readInThread(input: ReaderInput, timeLimitMs: number): Promise<string | Failure> {
  // Not the service's own flags (tsx's loader among them): the reader's entry loads what it needs.
  const worker = new Worker(READER, { workerData: input, execArgv: [] });
  return new Promise((resolve) => {
    // The first outcome wins; the listeners stay, so an error the ending thread still raises is absorbed.
    // The read ends once its thread has: only then is its memory free for the next one.
    let ended = false;
    const finish = (outcome: string | Failure) => {
      if (ended) return;
      ended = true;
      clearTimeout(timer);
      void worker.terminate().finally(() => resolve(outcome));
    };
    const timer = setTimeout(() => finish(PDF_READ_TIMED_OUT), timeLimitMs);
    worker.on('message', (text: string) => finish(text));
    worker.on('error', () => finish(''));
    worker.on('exit', () => finish(''));
  });
}
