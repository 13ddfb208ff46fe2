// One user uploads a PDF while another keeps asking for their job list: how long each of the other
// user's requests waited.
import type { ResumeRecord } from '../../../interface/service/records.ts';

export interface IsolationRun {
  upload: { status: number; code: number; msg: string; data: ResumeRecord | null };
  uploadMs: number;
  /** Answer time of each of the other user's requests, in order, in milliseconds. */
  others: number[];
}

const PAUSE_MS = 10;

/** Answer times of the user's `GET jobs/`, one after another, until `done` settles. */
export async function timeRequests(base: string, token: string, done: Promise<unknown>): Promise<number[]> {
  let settled = false;
  void done.finally(() => {
    settled = true;
  });
  const times: number[] = [];
  while (!settled) {
    const sent = performance.now();
    const response = await fetch(`${base}/api/app/jobs/`, { headers: { Authorization: `JWT ${token}` } });
    if (!response.ok) throw new Error(`GET jobs/ answered ${response.status}`);
    await response.arrayBuffer();
    times.push(performance.now() - sent);
    await new Promise((resolve) => setTimeout(resolve, PAUSE_MS));
  }
  return times;
}

export async function othersWhileUploading(base: string, uploader: string, other: string, pdf: Buffer): Promise<IsolationRun> {
  const form = new FormData();
  form.append('file', new Blob([new Uint8Array(pdf)]), 'resume.pdf');
  form.append('name', 'resume.pdf');
  form.append('file_type', 'pdf');
  const started = performance.now();
  const uploading = fetch(`${base}/api/app/resumes/`, { method: 'POST', headers: { Authorization: `JWT ${uploader}` }, body: form }).then(
    async (response) => {
      const answer = (await response.json()) as Omit<IsolationRun['upload'], 'status'>;
      return { upload: { status: response.status, ...answer }, uploadMs: performance.now() - started };
    },
  );
  const others = await timeRequests(base, other, uploading);
  return { ...(await uploading), others };
}
