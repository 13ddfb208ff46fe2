import { describe, expect, it } from 'vitest';
import type { ResumeRecord } from '../../../contract/records/resumes';
import { TOO_LITTLE_TEXT, fillText } from './aiFill';

const LONG = '张三，五年前端开发经验，熟悉 React 与 TypeScript，负责多个大型项目。'.repeat(3);

function resume(fields: Partial<ResumeRecord>): ResumeRecord {
  return { id: 1, name: 'cv.pdf', file_type: 'pdf', file_url: '/media/cv.pdf', ...fields };
}

describe('fillText', () => {
  it('uses the PDF text when it is long enough', async () => {
    await expect(fillText(resume({ parsed_text: '别的文字' }), async () => LONG)).resolves.toBe(LONG);
  });

  it('falls back to the stored text when the PDF yields too little', async () => {
    await expect(fillText(resume({ parsed_text: `  ${LONG}  ` }), async () => '十个字的PDF文字层')).resolves.toBe(LONG);
  });

  it.each<[string, Partial<ResumeRecord>]>([
    ['stored JSON text', { parsed_text: `{"name":"${LONG}"}` }],
    ['the OCR marker', { parsed_text: `${LONG}等待OCR` }],
    ['short stored text', { parsed_text: '太短' }],
  ])('refuses %s', async (_label, fields) => {
    await expect(fillText(resume(fields), async () => '')).rejects.toThrow(TOO_LITTLE_TEXT);
  });

  it('ends with the loading error and does not fall back', async () => {
    const failing = async () => { throw new Error('无法加载简历文件：HTTP 404'); };
    await expect(fillText(resume({ parsed_text: LONG }), failing)).rejects.toThrow('无法加载简历文件：HTTP 404');
  });

  it('reads only the stored text for images and PDFs without an address', async () => {
    const unused = async (): Promise<string> => { throw new Error('not read'); };
    await expect(fillText(resume({ name: 'a.png', file_type: 'png', parsed_text: LONG }), unused)).resolves.toBe(LONG);
    await expect(fillText(resume({ file_url: '', parsed_text: LONG }), unused)).resolves.toBe(LONG);
  });
});
