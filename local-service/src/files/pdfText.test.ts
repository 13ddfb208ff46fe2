import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { makePdf } from '../../../testing/pdfFixture.ts';
import { documentText } from '../../../contract/pdfText.ts';
import { spawnService, started, type ChildService } from '../../../testing/childService.ts';
import { textPdf } from '../../../testing/fixtures.ts';
import { heavyPdf } from '../../../testing/heavyPdf.ts';
import { othersWhileUploading, uploadPdf } from '../../../testing/pdfIsolation.ts';
import { signIn } from '../../../testing/writeStream.ts';
import { PDF_READ_TIMED_OUT, pdfText } from './pdfText.ts';

const TEXT_MAX = 200000;
// The budget is 200 ms (measured by the benchmark); this shared two-core machine gets a margin.
const ANSWER_BOUND_MS = 1000;

// Thirty pages of 6 MB of words set below the page: no text, and a minute or more of reading.
const ENDLESS = heavyPdf({ pages: 30, pageBytes: 6 * 1024 * 1024, onPage: false, shared: true });

const threads = () => fs.readdirSync('/proc/self/task').length;

describe('PDFs read by the running service', () => {
  let service: ChildService;
  let dir: string;
  const stored = () => fs.readdirSync(path.join(dir, 'files'));

  beforeAll(async () => {
    dir = fs.mkdtempSync(path.join(os.tmpdir(), 'qurel-pdf-'));
    const outcome = await spawnService(dir);
    if (!started(outcome)) throw new Error(`service did not start: ${outcome.output}`);
    service = outcome;
  }, 30_000);
  afterAll(async () => {
    await service?.kill();
    fs.rmSync(dir, { recursive: true, force: true });
  });

  it.each([
    // Two pages of about 250,000 characters each: more text than is kept.
    ['text beyond the limit', '13600000071', heavyPdf({ pages: 2, pageBytes: 800 * 1024, shared: true }), { status: 200, code: 2000 }],
    ['a read that runs out of time', '13600000073', ENDLESS, { status: 422, msg: PDF_READ_TIMED_OUT.msg }],
  ])('answers another user at once while it reads a heavy PDF: %s', async (_case, mobile, pdf, answer) => {
    const [uploader, other] = await Promise.all([signIn(service.base, mobile), signIn(service.base, '13600000072')]);
    const before = stored();
    const run = await othersWhileUploading(service.base, uploader, other, pdf);
    expect(run.others.length).toBeGreaterThan(5);
    expect(Math.max(...run.others)).toBeLessThan(ANSWER_BOUND_MS);
    expect(run.upload).toMatchObject(answer);
    if (run.upload.code === 2000) {
      expect(run.upload.data!.parsed_text).toHaveLength(TEXT_MAX);
      expect(run.upload.data!.parsed_text).toMatch(/^w0 w1 w2 /);
    } else {
      expect(stored()).toEqual(before);
    }
  }, 60_000);

  it.each([
    ['a PDF without a text layer', () => textPdf([])],
    ['a PDF whose body is not PDF', () => Buffer.from('%PDF-1.7\nnot a document at all')],
    ['a PDF that needs a password', () => makePdf(['张三 前端工程师'], { userPassword: 'secret' })],
  ])('stores %s with empty text', async (_case, make) => {
    const token = await signIn(service.base, '13600000074');
    expect(await uploadPdf(service.base, token, await make())).toMatchObject({ code: 2000, data: { status: 'uploaded', parsed_text: '' } });
  });

  it('shares its readers out: one user\'s many uploads are read a few at a time, and another user\'s takes its turn among them', async () => {
    const pdf = heavyPdf({ pages: 30, pageBytes: 650 * 1024, shared: true });
    const [many, one] = await Promise.all([signIn(service.base, '13600000075'), signIn(service.base, '13600000076')]);
    const tasks = () => fs.readdirSync(`/proc/${service.process.pid}/task`).length;
    const peakAbove = async <T>(idle: number, work: Promise<T>) => {
      let peak = idle;
      const sampler = setInterval(() => (peak = Math.max(peak, tasks())), 5);
      const result = await work.finally(() => clearInterval(sampler));
      return { result, threads: peak - idle };
    };
    // A first read starts the threads the service keeps (file access among them); the second shows a reader's.
    expect((await uploadPdf(service.base, many, pdf)).code).toBe(2000);
    await new Promise((resolve) => setTimeout(resolve, 500));
    const idle = tasks();
    const single = await peakAbove(idle, uploadPdf(service.base, many, pdf));
    expect(single.result.code).toBe(2000);

    const finished: string[] = [];
    const send = async (token: string, who: string) => {
      const answer = await uploadPdf(service.base, token, pdf);
      finished.push(who);
      return answer;
    };
    const later = new Promise((resolve) => setTimeout(resolve, 100)).then(() => send(one, 'other'));
    const all = await peakAbove(idle, Promise.all([...Array.from({ length: 6 }, () => send(many, 'many')), later]));
    expect(all.result.map((answer) => answer.code)).toEqual(Array(7).fill(2000));
    expect(finished.indexOf('other')).toBeLessThanOrEqual(1);
    expect(all.threads).toBeLessThanOrEqual(2 * single.threads);
  }, 60_000);

});

describe('the PDF reader', () => {
  let dir: string;
  beforeAll(() => {
    dir = fs.mkdtempSync(path.join(os.tmpdir(), 'qurel-pdf-reader-'));
  });
  afterAll(() => fs.rmSync(dir, { recursive: true, force: true }));

  it('ends a read that runs out of time, thread and all', async () => {
    const file = path.join(dir, 'heavy.pdf');
    fs.writeFileSync(file, ENDLESS);
    const before = threads();
    const outcome = await pdfText(file, { timeLimitMs: 2000 });
    expect(outcome).toEqual(PDF_READ_TIMED_OUT);
    expect(outcome).toMatchObject({ status: 422, msg: '简历 PDF 内容过多，读取超时，请精简后重新上传' });
    await expect.poll(threads, { timeout: 5000 }).toBeLessThanOrEqual(before);
  }, 20_000);

  it('stops reading after the page that reaches the character limit', async () => {
    const read: number[] = [];
    const document = {
      numPages: 5,
      async getPage(number: number) {
        read.push(number);
        const items = [{ str: `page ${number}` }, { str: 'x'.repeat(40) }];
        const streamTextContent = () => new ReadableStream({ start(controller) { controller.enqueue({ items }); controller.close(); } });
        return { streamTextContent, cleanup() {} };
      },
    };
    // Each page gives 47 characters and a line feed.
    expect(await documentText(document, 30, 96)).toBe(`page 1 ${'x'.repeat(40)}\npage 2 ${'x'.repeat(40)}`);
    expect(read).toEqual([1, 2]);
    read.length = 0;
    expect((await documentText(document, 30, 97)).split('\n')).toHaveLength(3);
    expect(read).toEqual([1, 2, 3]);
  });
});
