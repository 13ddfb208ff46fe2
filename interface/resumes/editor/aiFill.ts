// Filling the online editor from the uploaded resume: the PDF's own text first, else the text the
// service keeps for the resume, then the service's smart-fill.
import { api } from '../../service';
import type { ResumeRecord } from '../../../contract/records/resumes';
import { isObject, type LooseObject } from '../../service/profile';
import { extractPdfText, isPdfResume, resolveResumeAddress } from '../files';

export const NO_RESUME = '请先上传 PDF 或图片简历';
export const FILL_FAILURE_PREFIX = '解析并填充失败：';
export const TOO_LITTLE_TEXT = '没有读取到足够的简历文字，请确认文件清晰且包含可识别文字';
export const NOTHING_TO_FILL = 'AI 没有返回可填充内容';
const MIN_TEXT = 20;

type PdfReader = (address: string) => Promise<string>;

/** The resume text to send to smart-fill; a failing PDF load ends the fill with its own text. */
export async function fillText(resume: ResumeRecord, readPdf: PdfReader = extractPdfText): Promise<string> {
  let text = '';
  if (isPdfResume(resume) && resume.file_url) text = await readPdf(resolveResumeAddress(resume.file_url));
  if (text.trim().length < MIN_TEXT) {
    const stored = (resume.parsed_text ?? '').trim();
    if (!stored.startsWith('{') && !stored.includes('等待OCR')) text = stored;
  }
  if (text.trim().length < MIN_TEXT) throw new Error(TOO_LITTLE_TEXT);
  return text;
}

export async function smartFill(text: string): Promise<LooseObject> {
  const answer = await api('POST resumes/smart-fill/', { body: { text } });
  if (!isObject(answer) || Object.keys(answer).length === 0) throw new Error(NOTHING_TO_FILL);
  return answer;
}
