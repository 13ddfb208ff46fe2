import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { ResumeRecord } from '../../../contract/records/resumes.ts';
import { PNG_BYTES, textPdf } from '../../../testing/fixtures.ts';
import { startService, type TestService } from '../../../testing/service.ts';

// A PDF that is also a page to a browser that trusts the name: the markup sits in a comment after the header.
const HTML_AS_PDF = ((pdf: Buffer) => {
  const header = pdf.indexOf('\n') + 1;
  return Buffer.concat([pdf.subarray(0, header), Buffer.from('%<html><script>fetch("/api/app/account/")</script></html>\n'), pdf.subarray(header)]);
})(textPdf(['resume']));

describe('served resume files', () => {
  let service: TestService;
  let token: string;

  beforeAll(async () => {
    service = await startService();
    token = await service.signIn('13600000011');
  });
  afterAll(() => service.close());

  const uploadAndFetch = async (bytes: Buffer, name: string, fileType: string) => {
    const form = new FormData();
    form.append('file', new Blob([new Uint8Array(bytes)]), name);
    form.append('name', name);
    form.append('file_type', fileType);
    const response = await fetch(`${service.base}/api/app/resumes/`, { method: 'POST', headers: { Authorization: `JWT ${token}` }, body: form });
    const record = ((await response.json()) as { data: ResumeRecord }).data;
    expect(record, name).not.toBeNull();
    return fetch(`${service.base}${record.file_url}`);
  };

  it.each([
    ['an HTML name on a PDF', HTML_AS_PDF, 'evil.html', 'pdf', 'application/pdf', "UTF-8''evil.pdf"],
    ['no extension', HTML_AS_PDF, 'resume', 'pdf', 'application/pdf', "UTF-8''resume.pdf"],
    ['only an extension', HTML_AS_PDF, '.html', 'pdf', 'application/pdf', "UTF-8''.html.pdf"],
    ['an upper-case extension', PNG_BYTES, 'SCAN.PNG', 'png', 'image/png', "UTF-8''SCAN.png"],
    ['path separators', PNG_BYTES, '..\\..\\x/photo.svg', 'png', 'image/png', "UTF-8''photo.png"],
    ['Chinese and quotes', PNG_BYTES, "张三's (简历)*!.htm", 'png', 'image/png', "UTF-8''%E5%BC%A0%E4%B8%89%27s%20%28%E7%AE%80%E5%8E%86%29%2A!.png"],
    ['a semicolon and a double quote', PNG_BYTES, 'a;b"c.html', 'png', 'image/png', "UTF-8''a%3Bb%22c.png"],
  ])('%s: served under the stored type, sandboxed and never sniffed', async (_case, bytes, name, fileType, type, value) => {
    const file = await uploadAndFetch(bytes, name, fileType);
    expect(file.status).toBe(200);
    expect({
      type: file.headers.get('content-type'),
      disposition: file.headers.get('content-disposition'),
      policy: file.headers.get('content-security-policy'),
      sniffing: file.headers.get('x-content-type-options'),
    }).toEqual({ type, disposition: `inline; filename*=${value}`, policy: 'sandbox', sniffing: 'nosniff' });
    expect(Buffer.from(await file.arrayBuffer()).equals(bytes)).toBe(true);
  });
});
