import { randomBytes } from 'node:crypto';
import fs from 'node:fs/promises';
import path from 'node:path';
import type { FastifyRequest } from 'fastify';
import type { ProfileEntry, ResumeOptimizationOrder, ResumeProfile, SentProfile, StoredProfile } from '../../../contract/records/resumes.ts';
import { aiCall } from '../ai/call.ts';
import { profileOfText, profileText } from '../ai/rules/profile.ts';
import { TEXT_LIMIT } from '../ai/rules/text.ts';
import type { RouteGroup } from '../context.ts';
import { bodyOf, endpoints } from '../http/endpoints.ts';
import { extensionOf, kindOfContent, kindOfExtension, type FileKind } from '../files/kinds.ts';
import { pdfText } from '../files/pdfText.ts';
import { pathId, type BodyReader } from '../http/reader.ts';
import { fail, isFailure, notFound, type Failure } from '../http/result.ts';

const PROFILE_MAX_CHARS = 3 * 1024 * 1024;
const PROFILE_BODY_LIMIT = 4 * 1024 * 1024;
const OCR_PENDING = '等待OCR';
const SERVICE_TYPES = new Set(['full', 'polish', 'targeted', 'consult']);
const missing = notFound('简历');
const ENTRY_LISTS = ['education', 'work', 'internship', 'projects'] as const;
const ENTRY_TEXTS = ['name', 'secondary', 'role', 'start_date', 'end_date', 'content'] as const;

const digits = (text: string) => text.replace(/\D/g, '');
const hasText = (value: unknown) => typeof value === 'string' && value.trim() !== '';

/**
 * Only what smart-fill really found: the editor takes every list and number in the answer over
 * what the user wrote, so lists and honours it did not find are left out, and so is a contact
 * number that the resume text does not hold (the account's own number, say).
 */
function foundInText(profile: ResumeProfile, text: string): StoredProfile {
  const found: StoredProfile = { ...profile };
  for (const key of ENTRY_LISTS) {
    const entries = (Array.isArray(profile[key]) ? profile[key] : []).filter((entry: ProfileEntry) =>
      ENTRY_TEXTS.some((field) => hasText(entry?.[field])));
    if (entries.length > 0) found[key] = entries;
    else delete found[key];
  }
  const honors = (Array.isArray(profile.honors) ? profile.honors : []).filter(hasText);
  if (honors.length > 0) found.honors = honors;
  else delete found.honors;
  const mobile = digits(String(profile.mobile ?? ''));
  if (!mobile || !digits(text).includes(mobile)) delete found.mobile;
  return found;
}

interface Upload {
  bytes: Buffer;
  name: string;
  fileType: string;
}

/** An upload put on disk, not yet recorded. */
interface StoredUpload {
  kind: FileKind;
  fileName: string;
  filePath: string;
  name: string;
  fileType: string;
  size: number;
}

/** Reads the multipart form: the `file` part and the `name` and `file_type` fields. */
async function readUpload(request: FastifyRequest): Promise<Upload | Failure> {
  if (!request.isMultipart()) return fail(400, '请以文件上传表单提交简历');
  let bytes: Buffer | null = null;
  let fileName = '';
  const fields: Record<string, string> = {};
  try {
    for await (const part of request.parts()) {
      if (part.type === 'file') {
        if (part.fieldname !== 'file' || bytes) {
          await part.toBuffer();
          continue;
        }
        bytes = await part.toBuffer();
        fileName = part.filename ?? '';
      } else if (typeof part.value === 'string') {
        fields[part.fieldname] = part.value;
      }
    }
  } catch (error) {
    if ((error as { code?: string }).code === 'FST_REQ_FILE_TOO_LARGE') return fail(413, '简历文件不能超过 20MB');
    throw error;
  }
  if (!bytes) return fail(400, '请选择要上传的简历文件');
  if (bytes.length === 0) return fail(400, '简历文件内容为空');
  const name = (fields.name || fileName).trim();
  if (name.length > 200) return fail(413, '文件名不能超过 200 个字符');
  const fileType = (fields.file_type || extensionOf(name)).trim();
  if (fileType.length > 10) return fail(400, '文件格式不支持，只能上传 PDF、PNG、JPG');
  return { bytes, name, fileType };
}

/** Reads the form, checks the file's kind and puts it on disk under a random name. */
async function receiveUpload(request: FastifyRequest, filesDir: string): Promise<StoredUpload | Failure> {
  const upload = await readUpload(request);
  if ('failure' in upload) return upload;
  const kind = kindOfExtension(upload.fileType);
  if (!kind) return fail(400, '文件格式不支持，只能上传 PDF、PNG、JPG');
  if (kindOfContent(upload.bytes) !== kind) return fail(400, '文件内容与扩展名不一致，请选择真实的 PDF、PNG 或 JPG 文件');
  const fileName = `${randomBytes(16).toString('hex')}.${kind}`;
  const filePath = path.join(filesDir, fileName);
  await fs.writeFile(filePath, upload.bytes, { mode: 0o600 });
  return { kind, fileName, filePath, name: upload.name, fileType: upload.fileType, size: upload.bytes.length };
}

export const resumeRoutes: RouteGroup = async (app, { ctx }) => {
  const { signedIn } = endpoints(app, ctx);
  const { resumes, optimizations } = ctx.stores;

  const readProfile = (reader: BodyReader<{ parsed_data: SentProfile }>): StoredProfile => reader.object('parsed_data', '简历内容', PROFILE_MAX_CHARS) as StoredProfile;

  signedIn('GET resumes/', (_request, user) => resumes.list(user.id));

  signedIn('POST resumes/', async (request, user) => {
    const upload = await receiveUpload(request, ctx.filesDir);
    if (isFailure(upload)) return upload;
    // A file not recorded is not kept: a failed read or a lost database leaves nothing behind.
    let recorded = false;
    try {
      const parsedText = upload.kind === 'pdf' ? await pdfText(upload.filePath, { owner: String(user.id), maxChars: TEXT_LIMIT }) : OCR_PENDING;
      if (isFailure(parsedText)) return parsedText;
      // The file's address carries a random token of its own.
      const token = randomBytes(16).toString('hex');
      const { record, replaced } = await resumes.replaceFile(
        user.id,
        { token, fileName: upload.fileName, name: upload.name, fileType: upload.fileType, size: upload.size },
        parsedText,
      );
      recorded = true;
      await Promise.all(replaced.map((old) => fs.rm(path.join(ctx.filesDir, old), { force: true })));
      return record;
    } finally {
      if (!recorded) await fs.rm(upload.filePath, { force: true });
    }
  });

  signedIn('POST resumes/smart-fill/', async (request, user, reply) => {
    const reader = bodyOf(request);
    const text = reader.text('text', { label: '简历文字', max: TEXT_LIMIT, required: '请提供简历文字' });
    if (reader.failure) return reader.failure;
    if (text.trim().length < 20) return fail(400, '简历文字太少，无法识别');
    return ctx.metered(user.id, aiCall(reply), {
      source: 'resume_analysis',
      ask: async (ai, call) => {
        const filled = await ai.smartFill(text, user.record.mobile ?? '', call);
        return isFailure(filled) ? filled : foundInText(filled, text);
      },
      usage: (profile) => [text, profileText(profile)],
    });
  });

  signedIn('POST resumes/:id/update-profile/', async (request, user) => {
    const id = pathId(request.params.id);
    const reader = bodyOf(request);
    const profile = readProfile(reader);
    const parsedText = reader.optionalText('parsed_text', { label: '简历文字', max: TEXT_LIMIT });
    if (reader.failure) return reader.failure;
    return (id !== null && (await resumes.updateProfile(user.id, id, profile, parsedText))) || missing;
  }, { bodyLimit: PROFILE_BODY_LIMIT });

  signedIn('POST resumes/create-online/', (request, user) => {
    const reader = bodyOf(request);
    const profile = readProfile(reader);
    if (reader.failure) return reader.failure;
    return resumes.createOnline(user.id, profile);
  }, { bodyLimit: PROFILE_BODY_LIMIT });

  signedIn('POST resumes/analyze-text/', async (request, user, reply) => {
    const reader = bodyOf(request);
    const text = reader.text('text', { label: '简历内容', max: PROFILE_MAX_CHARS, required: '请先填写在线简历' });
    if (reader.failure) return reader.failure;
    const call = aiCall(reply);
    return ctx.metered(user.id, call, {
      source: 'resume_analysis',
      ask: (ai) => ai.analyzeResume(text, call),
      keep: async (report, tx) => {
        const { engine } = call;
        await tx.analyses.create(user.id, { analysis_type: 'resume', job: null, score: report.score ?? 0, job_title: '', job_company: '', result: report, engine });
        return { ...report, engine };
      },
      usage: (report) => {
        const stored = profileOfText(text);
        return [stored ? profileText(stored) : text, JSON.stringify(report)];
      },
    });
  }, { bodyLimit: PROFILE_BODY_LIMIT });

  signedIn('POST resumes/optimize-profile/', async (request, user, reply) => {
    const reader = bodyOf(request);
    const profile = reader.object('profile', '简历内容', 100000);
    if (reader.failure) return reader.failure;
    const sections = Array.isArray(profile.sections) ? profile.sections : [];
    const first = sections[0] as { title?: unknown; content?: unknown } | undefined;
    const content = typeof first?.content === 'string' ? first.content : '';
    if (content.trim() === '') return fail(400, '请先填写需要优化的内容');
    if (content.length > 10000) return fail(413, '需要优化的内容不能超过 10000 个字符');
    const rewritten = await ctx.metered(user.id, aiCall(reply), {
      source: 'resume_optimize',
      ask: (ai, call) => ai.optimizeText(content, call),
      usage: ({ text }) => [content, text],
    });
    if (isFailure(rewritten)) return rewritten;
    const section = { title: typeof first?.title === 'string' ? first.title : '详细内容', content: rewritten.text };
    return rewritten.suggestions.length ? { sections: [section], suggestions: rewritten.suggestions } : { sections: [section] };
  });

  signedIn('POST resume-optimizations/', (request, user) => {
    const reader = bodyOf(request);
    const order: ResumeOptimizationOrder = {
      service_type: reader.text('service_type', { label: '服务类型', max: 20, trim: true }) || 'full',
      work_experience: reader.text('work_experience', { label: '工作经验', max: 20 }),
      contact_mobile: reader.text('contact_mobile', { label: '联系手机号', max: 20, required: '请输入联系手机号' }),
      contact_wechat: reader.text('contact_wechat', { label: '联系微信', max: 100, required: '请输入微信号' }),
      requirement: reader.text('requirement', { label: '优化需求', max: 1000, required: '请描述优化需求' }),
    };
    if (reader.failure) return reader.failure;
    if (!SERVICE_TYPES.has(order.service_type)) return fail(400, '服务类型不正确');
    if ((order.contact_mobile.match(/\d/g)?.length ?? 0) < 11) return fail(400, '请输入正确的联系手机号');
    return optimizations.create(user.id, order);
  });
};
