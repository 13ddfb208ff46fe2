// Prints HTML to PDF with Debian's Chromium, as a user's browser prints a resume.
import { execFile } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { promisify } from 'node:util';

const run = promisify(execFile);

export async function printToPdf(htmlFile: string): Promise<Buffer> {
  // A profile of its own, so that a Chromium already running elsewhere does not take the job over.
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'qurel-print-'));
  const pdf = path.join(folder, 'out.pdf');
  try {
    await run('/usr/bin/chromium', [
      '--headless', '--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking',
      '--no-pdf-header-footer', `--user-data-dir=${path.join(folder, 'profile')}`, `--print-to-pdf=${pdf}`,
      pathToFileURL(htmlFile).href,
    ], { timeout: 60_000 });
    return fs.readFileSync(pdf);
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
}
