// A heavy PDF read by the running service while another user keeps asking for their job list: the
// longest wait of the other user's requests, for files of the size that once held everyone for 18 s
// and for one whose reading runs out of time; the service's memory while eight users upload at once;
// and what reading a small PDF costs, thread start included.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pdfText } from '../local-service/src/files/pdfText.ts';
import { spawnService, started } from '../testing/childService.ts';
import { textPdf } from '../testing/fixtures.ts';
import { heavyPdf } from '../testing/heavyPdf.ts';
import { othersWhileUploading, timeRequests, uploadPdf } from '../testing/pdfIsolation.ts';
import { signIn } from '../testing/writeStream.ts';

const BUDGET_MS = 200;
const PAGES = 30;
const PAGE_BYTES = 650 * 1024;
const SMALL_ROUNDS = 5;
const QUIET_MS = 5000;
const AT_ONCE = 8;

const quantile = (values: number[], q: number) => [...values].sort((a, b) => a - b)[Math.min(values.length - 1, Math.floor(q * values.length))]!;
const median = (values: number[]) => quantile(values, 0.5);
const residentMb = (pid: number) => Number(/VmRSS:\s+(\d+)/.exec(fs.readFileSync(`/proc/${pid}/status`, 'utf8'))![1]) / 1024;

const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'qurel-bench-pdf-'));
const service = await spawnService(dir);
if (!started(service)) throw new Error(`service did not start: ${service.output}`);
try {
  const [uploader, other] = await Promise.all([signIn(service.base, '13700009001'), signIn(service.base, '13700009002')]);
  const cases = [
    { label: '650 KB of text operators a page', pdf: heavyPdf({ pages: PAGES, pageBytes: PAGE_BYTES }) },
    { label: '650 KB of words below the page a page, no text', pdf: heavyPdf({ pages: PAGES, pageBytes: PAGE_BYTES, onPage: false }) },
    { label: 'one stream of 6 MB of words below the page drawn on every page', pdf: heavyPdf({ pages: PAGES, pageBytes: 6 * 1024 * 1024, onPage: false, shared: true }) },
  ];
  const quiet = await timeRequests(service.base, other, () => new Promise((resolve) => setTimeout(resolve, QUIET_MS)));
  console.log(
    `no PDF being read (load average ${os.loadavg()[0].toFixed(1)} on ${os.availableParallelism()} cores): ${quiet.length} requests of a user, ` +
      `p50 ${median(quiet).toFixed(0)} ms, p99 ${quantile(quiet, 0.99).toFixed(0)} ms, max ${Math.max(...quiet).toFixed(0)} ms`,
  );
  let worst = 0;
  for (const { label, pdf } of cases) {
    const run = await othersWhileUploading(service.base, uploader, other, pdf);
    const outcome = run.upload.code === 2000 ? `${(run.upload.data?.parsed_text ?? '').length} characters kept` : `refused: ${run.upload.msg}`;
    const longest = Math.max(...run.others);
    worst = Math.max(worst, longest);
    console.log(
      `heavy PDF, ${PAGES} pages, ${(pdf.length / 1e6).toFixed(1)} MB, ${label}: upload answered in ${(run.uploadMs / 1000).toFixed(1)} s, ${outcome}; ` +
        `meanwhile ${run.others.length} requests of another user, p50 ${median(run.others).toFixed(0)} ms, p99 ${quantile(run.others, 0.99).toFixed(0)} ms, max ${longest.toFixed(0)} ms`,
    );
  }
  console.log(`other users' requests answered in ${worst.toFixed(0)} ms at most while a heavy PDF is read (budget < ${BUDGET_MS} ms)`);

  // Readers are a few at once whoever sends: the service's memory stays near that of two reads.
  const crowd = await Promise.all(Array.from({ length: AT_ONCE }, (_, index) => signIn(service.base, `1370000910${index}`)));
  const pid = service.process.pid!;
  const idle = residentMb(pid);
  let peak = idle;
  const sampler = setInterval(() => (peak = Math.max(peak, residentMb(pid))), 20);
  const started = performance.now();
  const pdf = heavyPdf({ pages: PAGES, pageBytes: PAGE_BYTES, shared: true });
  const codes = await Promise.all(crowd.map(async (token) => (await uploadPdf(service.base, token, pdf)).code)).finally(() => clearInterval(sampler));
  if (codes.some((code) => code !== 2000)) throw new Error(`uploads at once failed: ${codes.join(', ')}`);
  console.log(
    `${AT_ONCE} users upload a ${(pdf.length / 1e6).toFixed(1)} MB PDF of ${PAGES} heavy pages at once: all read in ${((performance.now() - started) / 1000).toFixed(1)} s; ` +
      `the service's memory ${idle.toFixed(0)} MB before, ${peak.toFixed(0)} MB at most`,
  );

  const small = path.join(dir, 'small.pdf');
  fs.writeFileSync(small, textPdf(['Zhang San', 'Frontend engineer']));
  const times: number[] = [];
  for (let round = 0; round < SMALL_ROUNDS; round += 1) {
    const start = performance.now();
    await pdfText(small);
    times.push(performance.now() - start);
  }
  console.log(`one-page PDF read in its own thread, start of the thread included: median of ${SMALL_ROUNDS} ${median(times).toFixed(0)} ms`);
} finally {
  await service.kill();
  fs.rmSync(dir, { recursive: true, force: true });
}
