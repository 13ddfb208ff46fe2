// PDFs that are slow to read: every page a long stream of short text operators, written directly (no
// layout engine), so that making one of 20 MB takes milliseconds.
import { pdfOfObjects } from './fixtures.ts';

// One word a line down the page. Readers skip text outside the page: kept on it, every 780 lines go
// back up; otherwise the words run on below it, as slow to parse and giving no text.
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

/** A PDF of that many pages, each holding about that many bytes of text operators. */
export function heavyPdf(pages: number, bytesPerPage: number, { onPage = true } = {}): Buffer {
  const content = pageContent(bytesPerPage, onPage);
  const pageObjects = Array.from({ length: pages }, (_, n) => [
    `<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 3 0 R >> >> /Contents ${5 + 2 * n} 0 R >>`,
    `<< /Length ${content.length} >>\nstream\n${content}\nendstream`,
  ]);
  return pdfOfObjects([
    '<< /Type /Catalog /Pages 2 0 R >>',
    `<< /Type /Pages /Count ${pages} /Kids [${pageObjects.map((_, n) => `${4 + 2 * n} 0 R`).join(' ')}] >>`,
    '<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>',
    ...pageObjects.flat(),
  ]);
}
