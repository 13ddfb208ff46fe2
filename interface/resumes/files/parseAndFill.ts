// Turning the current resume's text into the structured profile through the service's smart-fill.
import { api, failureText } from '../../service';
import type { ResumeRecord, StoredProfile } from '../../../contract/records/resumes';
import { isPdfResume } from './address';
import { extractPdfText, resolveResumeAddress } from './resumeFile';

export const PARSE_FAILURE_PREFIX = '解析并填充失败：';
export const OCR_MARKER = '等待OCR';
export const MIN_TEXT_LENGTH = 20;

export const IMAGE_NEEDS_OCR = 'PNG/JPG 图片需要 OCR 服务识别，当前文件尚未返回有效文字';
export const NO_FILE_ADDRESS = '简历文件地址不存在，请重新上传';
export const TOO_LITTLE_PDF_TEXT = 'PDF 中没有读取到足够文字，可能是扫描版文件';
export const NOTHING_TO_FILL = 'AI 没有返回可填充的简历内容';

export type TextSource =
  | { kind: 'text'; text: string }
  | { kind: 'pdf'; address: string }
  | { kind: 'fail'; message: string };

/** Where the text for smart-fill comes from: the service's text when usable, else the PDF itself. */
export function parseTextSource(resume: Pick<ResumeRecord, 'parsed_text' | 'file_url' | 'file_type' | 'name'>): TextSource {
  const text = (resume.parsed_text ?? '').trim();
  if (text.length >= MIN_TEXT_LENGTH && !text.includes(OCR_MARKER)) return { kind: 'text', text };
  if (!isPdfResume(resume)) return { kind: 'fail', message: IMAGE_NEEDS_OCR };
  if (!resume.file_url) return { kind: 'fail', message: NO_FILE_ADDRESS };
  return { kind: 'pdf', address: resolveResumeAddress(resume.file_url) };
}

function isFillableProfile(answer: unknown): answer is StoredProfile {
  return typeof answer === 'object' && answer !== null && !Array.isArray(answer) && Object.keys(answer).length > 0;
}

/** Stores a whole profile in turn with the online editor's saves (the page's profile writes). */
export type ReplaceProfile = (send: () => Promise<unknown>) => Promise<void>;

async function fill(resume: ResumeRecord, replaceProfile: ReplaceProfile): Promise<StoredProfile> {
  const source = parseTextSource(resume);
  if (source.kind === 'fail') throw new Error(source.message);
  const text = source.kind === 'text' ? source.text : await extractPdfText(source.address);
  if (text.trim().length < MIN_TEXT_LENGTH) throw new Error(TOO_LITTLE_PDF_TEXT);
  const answer = await api('POST resumes/smart-fill/', { body: { text } });
  if (!isFillableProfile(answer)) throw new Error(NOTHING_TO_FILL);
  await replaceProfile(() => api('POST resumes/:id/update-profile/', { params: { id: resume.id }, body: { parsed_data: answer, parsed_text: text } }));
  return answer;
}

/** Fills and stores the profile; a failure carries its text with the parse-and-fill prefix. */
export async function parseAndFill(resume: ResumeRecord, replaceProfile: ReplaceProfile): Promise<StoredProfile> {
  try {
    return await fill(resume, replaceProfile);
  } catch (error) {
    throw new Error(PARSE_FAILURE_PREFIX + failureText(error), { cause: error });
  }
}
