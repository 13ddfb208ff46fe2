// Rules of resume optimisation that need no service: the analysis gates, the order form's checks
// and reading a rewritten text.
import type { ResumeOptimizationOrder } from '../../../contract/records/resumes';
import { isObject } from '../../service/profile';

export const MIN_ANALYSIS_COMPLETENESS = 20;
export const RELIABLE_ANALYSIS_COMPLETENESS = 50;
export const MIN_PROFILE_LETTERS = 20;

export type AnalysisGate =
  | { kind: 'too-thin'; question: string }
  | { kind: 'ask'; question: string }
  | { kind: 'proceed' };

/** What to do before analysing a resume of completeness c (c is 0 without a resume). */
export function analysisGate(hasResume: boolean, completeness: number): AnalysisGate {
  const c = hasResume ? completeness : 0;
  if (!hasResume || c < MIN_ANALYSIS_COMPLETENESS) {
    return { kind: 'too-thin', question: `当前在线简历完成度为 ${c}%，低于 20% 暂时无法分析。是否立即前往在线编辑简历？` };
  }
  if (c < RELIABLE_ANALYSIS_COMPLETENESS) {
    return { kind: 'ask', question: `当前在线简历完成度仅 ${c}%，分析结果可能不准确，是否继续？` };
  }
  return { kind: 'proceed' };
}

export function countLettersAndDigits(text: string): number {
  return text.match(/[\p{L}\p{N}]/gu)?.length ?? 0;
}

/** Compact JSON text of a stored profile, or the failure text when it carries too little to analyse. */
export function profileTextForAnalysis(parsedData: unknown): { text: string } | { error: string } {
  const text = JSON.stringify(parsedData ?? {});
  if (countLettersAndDigits(text) < MIN_PROFILE_LETTERS) {
    return { error: '在线简历尚未识别出有效内容，请先完善后再分析' };
  }
  return { text };
}

export const SERVICE_TYPES = [
  { value: 'full', label: '整份简历深度优化' },
  { value: 'polish', label: '简历内容润色' },
  { value: 'targeted', label: '目标岗位定向优化' },
  { value: 'consult', label: '一对一简历咨询' },
] as const;

export const ORDER_WORK_EXPERIENCE = ['应届/在校', '1年以内', '1-3年', '3-5年', '5-10年', '10年以上'] as const;
export const REQUIREMENT_MAX = 1000;

export function newOrder(userMobile: string | undefined): ResumeOptimizationOrder {
  return {
    service_type: 'full',
    work_experience: '1-3年',
    contact_mobile: userMobile ?? '',
    contact_wechat: '',
    requirement: '',
  };
}

/** The first failing check of the order form, or null when it may be sent. */
export function orderProblem(order: ResumeOptimizationOrder): string | null {
  if ((order.contact_mobile.match(/[0-9]/g)?.length ?? 0) < 11) return '请填写正确的联系手机号';
  if (order.contact_wechat.trim() === '') return '请填写联系微信';
  if (order.requirement.trim() === '') return '请填写优化需求';
  return null;
}

export const OPTIMIZE_SECTION_TITLE = '详细内容';

/** The rewritten text of an optimisation answer; throws the shown text when there is none. */
export function optimizedText(answer: unknown): string {
  const sections = isObject(answer) ? answer.sections : undefined;
  const first: unknown = Array.isArray(sections) ? sections[0] : undefined;
  const content = isObject(first) ? first.content : undefined;
  const text = content === undefined || content === null ? '' : String(content).trim();
  if (text === '') throw new Error('AI 未返回有效的优化内容');
  return text;
}

/** What an optimisation answer says the text still lacks: shown beside the text, never put into it. */
export function optimizationSuggestions(answer: unknown): string[] {
  const suggestions = isObject(answer) ? answer.suggestions : undefined;
  return Array.isArray(suggestions)
    ? suggestions.filter((item): item is string => typeof item === 'string' && item.trim() !== '').map((item) => item.trim())
    : [];
}
