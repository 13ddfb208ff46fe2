// PDFs that are slow to read: every page a long stream of short text operators, written directly (no
// layout engine), so that making one of 20 MB takes milliseconds.
import { pdfOfObjects } from './fixtures.ts';

export interface HeavyPdf {
  pages: number;
  /** About this many bytes of text operators on every page. */
  pageBytes: number;
  /** Readers skip text outside the page: off it, the words are as slow to parse and give no text. */
  onPage?: boolean;
  /** Every page draws the same stream, so the file stays small however heavy its pages. */
  shared?: boolean;
}

// One word a line down the page; kept on it, every 780 lines go back up.
const line = (n: number, onPage: boolean) => `(w${n % 10000}) Tj ${onPage && n % 780 === 779 ? '1 779' : '0 -1'} Td\n`;

function pageContent(bytes: number, onPage: boolean): string {
  const parts = ['BT /F1 1 Tf 10 790 Td\n'];
  let size = parts[0]!.length;
  for (let n = 0; size < bytes; n += 1) {
    const part = line(n, onPage);
    parts.push(part);
    size += part.length;
  }
  parts.push('ET');
  return parts.join('');
}

export function heavyPdf({ pages, pageBytes, onPage = true, shared = false }: HeavyPdf): Buffer {
  const content = pageContent(pageBytes, onPage);
  const stream = `<< /Length ${content.length} >>\nstream\n${content}\nendstream`;
  // Objects: 1 catalog, 2 page tree, 3 font, then each page followed by its own stream (or the one
  // shared stream, object 4, followed by the pages).
  const first = shared ? 5 : 4;
  const step = shared ? 1 : 2;
  const page = (n: number) =>
    `<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 3 0 R >> >> /Contents ${shared ? 4 : first + step * n + 1} 0 R >>`;
  const numbers = Array.from({ length: pages }, (_, n) => n);
  return pdfOfObjects([
    '<< /Type /Catalog /Pages 2 0 R >>',
    `<< /Type /Pages /Count ${pages} /Kids [${numbers.map((n) => `${first + step * n} 0 R`).join(' ')}] >>`,
    '<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>',
    ...(shared ? [stream, ...numbers.map(page)] : numbers.flatMap((n) => [page(n), stream])),
  ]);
}
