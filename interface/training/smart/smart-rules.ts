import type { ResumeRecord } from '../../service/records';

const LETTER_OR_DIGIT = /[\p{L}\p{N}]/gu;

/** Letters and digits of the resume's profile as compact JSON; keys count too. */
export function profileSubstance(resume: ResumeRecord | undefined): number {
  const text = JSON.stringify(resume?.parsed_data ?? {});
  return text.match(LETTER_OR_DIGIT)?.length ?? 0;
}

export const MIN_PROFILE_SUBSTANCE = 30;

/** The banner text that blocks sending, or null when the resume allows it. */
export function resumeBlock(resume: ResumeRecord | undefined): string | null {
  if (!resume) return '请先上传或在线创建简历';
  if (profileSubstance(resume) < MIN_PROFILE_SUBSTANCE) return '在线简历尚未完善，请先补充基础信息和经历内容';
  return null;
}
