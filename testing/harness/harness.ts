// A bare page that exposes the resume file reading to browser tests and the benchmark.
import { failureText } from '../../interface/service';
import { loadFileBytes } from '../../interface/resumes/files/load';
import { pdfPageImagesFromBytes, pdfTextFromBytes } from '../../interface/resumes/files/pdf';

type Outcome<T> = { ok: true; value: T } | { ok: false; message: string };

async function outcome<T>(work: () => Promise<T>): Promise<Outcome<T>> {
  try {
    return { ok: true, value: await work() };
  } catch (error) {
    return { ok: false, message: failureText(error) };
  }
}

function bytesOf(base64: string): Uint8Array {
  return Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
}

const harness = {
  text: (base64: string) => outcome(() => pdfTextFromBytes(bytesOf(base64))),
  images: (base64: string) => outcome(() => pdfPageImagesFromBytes(bytesOf(base64))),
  load: (address: string) => outcome(async () => (await loadFileBytes(address)).length),
  /** Milliseconds for the text of the first 30 pages and for every page image, after one warm-up. */
  async bench(base64: string) {
    await pdfTextFromBytes(bytesOf(base64));
    const textStart = performance.now();
    const text = await pdfTextFromBytes(bytesOf(base64));
    const textMs = performance.now() - textStart;
    const renderStart = performance.now();
    const images = await pdfPageImagesFromBytes(bytesOf(base64));
    return { textMs, textChars: text.length, renderMs: performance.now() - renderStart, pages: images.length };
  },
};

declare global {
  interface Window {
    resumeFiles: typeof harness;
  }
}

window.resumeFiles = harness;
