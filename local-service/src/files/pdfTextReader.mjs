// Entry of the PDF reader's worker thread. The thread starts without a TypeScript loader (neither the
// service's tsx flags nor vitest's loader reach it), so it registers tsx for itself; pdf.js and its
// parsing half are loaded before that, natively, since through the loader their large files take seconds.
import * as pdfjsWorker from 'pdfjs-dist/legacy/build/pdf.worker.mjs';
import 'pdfjs-dist/legacy/build/pdf.mjs';
import { register } from 'tsx/esm/api';

// pdf.js parses in this thread with the handler found here rather than loading it again.
globalThis.pdfjsWorker = pdfjsWorker;
register();
await import('./pdfTextReader.ts');
