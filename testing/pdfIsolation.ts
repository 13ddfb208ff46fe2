// One user uploads a PDF while another keeps asking for their job list: how long each of the other
// user's requests waited. The other user runs in a process of their own, so that the uploader's work
// here never shows in their times.
import { spawn } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import type { ResumeRecord } from '../contract/records/resumes.ts';
import type { Answer } from './service.ts';

export interface IsolationRun {
  upload: Answer<ResumeRecord | null>;
  uploadMs: number;
  /** Answer time of each of the other user's requests, in order, in milliseconds. */
  others: number[];
}

const TIMER = fileURLToPath(new URL('./requestTimer.mjs', import.meta.url));

/** Answer times of the user's `GET jobs/`, one after another, from the first until `done` settles. */
export async function timeRequests(base: string, token: string, done: () => Promise<unknown>): Promise<number[]> {
  const timer = spawn(process.execPath, [TIMER, base, token], { stdio: ['pipe', 'pipe', 'pipe'] });
  let output = '';
  let errors = '';
  timer.stdout.on('data', (chunk: Buffer) => {
    output += chunk.toString('utf8');
  });
  const exited = new Promise<number | null>((resolve) => timer.once('exit', resolve));
  const ready = new Promise<void>((resolve) => {
    timer.stderr.on('data', (chunk: Buffer) => {
      errors += chunk.toString('utf8');
      if (errors.includes('ready\n')) resolve();
    });
  });
  if ((await Promise.race([ready.then(() => 'ready'), exited])) !== 'ready') throw new Error(`request timer ended: ${errors}`);
  await done().finally(() => timer.stdin.end());
  if ((await exited) !== 0) throw new Error(`request timer failed: ${errors}`);
  return JSON.parse(output) as number[];
}

/** Uploads a PDF as the page does; answers the service's envelope with the HTTP status. */
export async function uploadPdf(base: string, token: string, pdf: Buffer, ms = 60_000): Promise<Answer<ResumeRecord | null>> {
  const form = new FormData();
  form.append('file', new Blob([new Uint8Array(pdf)]), 'resume.pdf');
  form.append('name', 'resume.pdf');
  form.append('file_type', 'pdf');
  const response = await fetch(`${base}/api/app/resumes/`, { method: 'POST', headers: { Authorization: `JWT ${token}` }, body: form, signal: AbortSignal.timeout(ms) });
  return { status: response.status, ...((await response.json()) as Omit<Answer<ResumeRecord | null>, 'status'>) };
}

export async function othersWhileUploading(base: string, uploader: string, other: string, pdf: Buffer): Promise<IsolationRun> {
  let result: Omit<IsolationRun, 'others'> | null = null;
  const others = await timeRequests(base, other, async () => {
    const started = performance.now();
    result = { upload: await uploadPdf(base, uploader, pdf), uploadMs: performance.now() - started };
  });
  return { ...result!, others };
}
