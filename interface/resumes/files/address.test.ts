import { describe, expect, it } from 'vitest';
import { isPdfResume, resolveFileAddress, resumeStatusText } from './address';

describe('file address resolution', () => {
  const base = 'https://svc.example.com:8443/api/app/';

  it.each([
    ['media/a.pdf', 'https://svc.example.com:8443/media/a.pdf'],
    ['/media/a.pdf', 'https://svc.example.com:8443/media/a.pdf'],
    ['//media/a.pdf', 'https://svc.example.com:8443/media/a.pdf'],
    ['///files/简历.pdf', 'https://svc.example.com:8443/files/%E7%AE%80%E5%8E%86.pdf'],
    ['https://cdn.example.com/x.pdf', 'https://cdn.example.com/x.pdf'],
    ['HTTP://cdn.example.com/X.PDF', 'HTTP://cdn.example.com/X.PDF'],
    ['files/a.pdf?sig=1#p', 'https://svc.example.com:8443/files/a.pdf?sig=1#p'],
    ['', 'https://svc.example.com:8443/'],
  ])('%s', (address, expected) => {
    expect(resolveFileAddress(address, base)).toBe(expected);
  });

  it('keeps the address when no base can be built', () => {
    expect(resolveFileAddress('media/a.pdf', 'not a url')).toBe('media/a.pdf');
  });

  it('uses the base origin only, for a loopback service', () => {
    expect(resolveFileAddress('/media/a.pdf', 'http://127.0.0.1:8780/api/app/')).toBe('http://127.0.0.1:8780/media/a.pdf');
  });
});

describe('file kind', () => {
  it.each([
    [{ file_type: 'pdf', name: 'a.png' }, true],
    [{ file_type: 'PDF' }, true],
    [{ file_type: 'png', name: 'a.pdf' }, false],
    [{ file_type: '', name: 'cv.Pdf' }, true],
    [{ name: 'cv.pdf.png' }, false],
    [{ name: 'pdf' }, true],
    [{}, false],
  ])('%j is a PDF: %s', (resume, expected) => {
    expect(isPdfResume(resume)).toBe(expected);
  });
});

describe('status text', () => {
  it.each([
    ['uploaded', '已上传，等待解析'],
    ['completed', '解析完成'],
    ['processing', 'processing'],
    ['', '待解析'],
    [undefined, '待解析'],
  ])('%s', (status, text) => {
    expect(resumeStatusText(status)).toBe(text);
  });
});
