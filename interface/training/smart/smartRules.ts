import { SMART_ANSWER_HISTORY_LIMIT, type ConversationMessage, type ResumeRecord } from '../../../contract/records';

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

/**
 * The history sent with a question: the newest messages the service takes, beginning with a
 * question so that no answer is sent without the question it answers.
 */
export function recentHistory(messages: readonly ConversationMessage[]): ConversationMessage[] {
  const recent = messages.slice(-SMART_ANSWER_HISTORY_LIMIT);
  const start = recent.findIndex((message) => message.role === 'user');
  return start < 0 ? [] : recent.slice(start);
}
