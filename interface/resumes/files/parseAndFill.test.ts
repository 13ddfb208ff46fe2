import { describe, expect, it } from 'vitest';
import { IMAGE_NEEDS_OCR, NO_FILE_ADDRESS, parseTextSource } from './parseAndFill';

const text19 = '一二三四五六七八九十一二三四五六七八九';
const text20 = `${text19}十`;

describe('parse-and-fill text source', () => {
  it.each([
    ['service text of 20 characters is used unchanged', { parsed_text: `  ${text20}\n`, file_type: 'pdf', file_url: '/m/a.pdf' }, { kind: 'text', text: text20 }],
    ['a PDF with 19 characters is read locally', { parsed_text: text19, file_type: 'pdf', file_url: 'media/a.pdf' }, { kind: 'pdf', address: `${location.origin}/media/a.pdf` }],
    ['the OCR marker forces local reading', { parsed_text: `${text20}等待OCR`, name: 'cv.PDF', file_url: 'https://files.example.com/cv.pdf' }, { kind: 'pdf', address: 'https://files.example.com/cv.pdf' }],
    ['an image still waiting for OCR', { parsed_text: '等待OCR', file_type: 'png', file_url: '/m/a.png' }, { kind: 'fail', message: IMAGE_NEEDS_OCR }],
    ['an image with good text needs no OCR', { parsed_text: text20, file_type: 'jpg' }, { kind: 'text', text: text20 }],
    ['a PDF without an address', { parsed_text: '', file_type: 'pdf', file_url: '' }, { kind: 'fail', message: NO_FILE_ADDRESS }],
    ['no text at all, no kind', {}, { kind: 'fail', message: IMAGE_NEEDS_OCR }],
  ])('%s', (_case, resume, expected) => {
    expect(parseTextSource(resume)).toEqual(expected);
  });
});
