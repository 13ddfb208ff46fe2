import { describe, expect, it } from 'vitest';
import { checkResumeFile, CONTENT_MISMATCH, MAX_RESUME_BYTES, TOO_LARGE, UNSUPPORTED_FORMAT } from './uploadCheck';

const PDF = [0x25, 0x50, 0x44, 0x46, 0x2d, 0x31, 0x2e, 0x37];
const PNG = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];
const JPG = [0xff, 0xd8, 0xff, 0xe0, 0x00, 0x10, 0x4a, 0x46];

function file(name: string, head: number[], size = head.length): File {
  const bytes = new Uint8Array(size);
  bytes.set(head.slice(0, size));
  return new File([bytes], name);
}

describe('resume upload check', () => {
  it.each([
    ['a PDF', file('简历.pdf', PDF), { ok: true, fileType: 'pdf' }],
    ['upper-case extension keeps its case', file('CV.PDF', PDF), { ok: true, fileType: 'PDF' }],
    ['a PNG', file('a.png', PNG), { ok: true, fileType: 'png' }],
    ['a JPG', file('me.Jpg', JPG), { ok: true, fileType: 'Jpg' }],
    ['exactly 20971520 bytes', file('big.pdf', PDF, MAX_RESUME_BYTES), { ok: true, fileType: 'pdf' }],
    ['one byte more than 20 MB', file('big.pdf', PDF, MAX_RESUME_BYTES + 1), { ok: false, message: TOO_LARGE }],
    ['size is checked before the name', file('big.exe', [], MAX_RESUME_BYTES + 1), { ok: false, message: TOO_LARGE }],
    ['an empty file', file('empty.pdf', []), { ok: false, message: CONTENT_MISMATCH }],
    ['photo.jpeg', file('photo.jpeg', JPG), { ok: false, message: UNSUPPORTED_FORMAT }],
    ['no extension', file('resume', PDF), { ok: false, message: UNSUPPORTED_FORMAT }],
    ['a bare name that is a kind', file('pdf', PDF), { ok: true, fileType: 'pdf' }],
    ['a trailing dot', file('resume.', PDF), { ok: false, message: UNSUPPORTED_FORMAT }],
    ['a PNG named .jpg', file('photo.jpg', PNG), { ok: false, message: CONTENT_MISMATCH }],
    ['text named .pdf', file('fake.pdf', [0x68, 0x65, 0x6c, 0x6c, 0x6f]), { ok: false, message: CONTENT_MISMATCH }],
    ['a PDF named .png', file('x.png', PDF), { ok: false, message: CONTENT_MISMATCH }],
    ['a truncated JPG signature', file('x.jpg', [0xff, 0xd8]), { ok: false, message: CONTENT_MISMATCH }],
  ])('%s', async (_case, input, expected) => {
    expect(await checkResumeFile(input)).toEqual(expected);
  });
});
