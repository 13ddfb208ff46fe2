// The reading itself, run in a worker thread of its own: one stored PDF in, its text out.
import fs from 'node:fs/promises';
import { parentPort, workerData } from 'node:worker_threads';
import { getDocument } from 'pdfjs-dist/legacy/build/pdf.mjs';
import { documentText } from '../../../contract/pdfText.ts';

export interface ReaderInput {
  file: string;
  pageLimit: number;
  maxChars: number;
}

async function read({ file, pageLimit, maxChars }: ReaderInput): Promise<string> {
  try {
    const bytes = await fs.readFile(file);
    const task = getDocument({
      data: new Uint8Array(bytes.buffer, bytes.byteOffset, bytes.byteLength),
      isEvalSupported: false,
      disableFontFace: true,
      useSystemFonts: false,
      stopAtErrors: false,
      verbosity: 0,
    });
    const document = await task.promise;
    return (await documentText(document, pageLimit, maxChars)).trim().slice(0, maxChars);
  } catch {
    // Corrupt, encrypted or otherwise unreadable: no text, the upload itself stays valid.
    return '';
  }
}

parentPort!.postMessage(await read(workerData as ReaderInput));
