// Smart-fill, resume analysis and text optimisation by the model.
import { randomUUID } from 'node:crypto';
import { z } from 'zod';
import type { ProfileEntry, ResumeAnalysisReport, ResumeProfile } from '../../../../contract/records/index.ts';
import { isFailure, type Failure } from '../../http/result.ts';
import type { AiCall } from '../call.ts';
import type { OptimizedText } from '../provider.ts';
import { profileOfText } from '../rules/profile.ts';
import { optimizeText as rewriteByRules } from '../rules/resumes.ts';
import { clamp } from '../rules/text.ts';
import type { ModelClient } from './client.ts';
import { nonBlank, texts } from './fields.ts';
import { block, profileData, systemPrompt, userMessage } from './prompt.ts';

const entrySchema = z.object({
  name: z.string(),
  secondary: z.string(),
  role: z.string(),
  start_date: z.string(),
  end_date: z.string(),
  content: z.string(),
});

const GENDERS = ['男', '女', '其他', ''] as const;
const WORK_YEARS = ['应届/在校', '1年以内', '1-3年', '3-5年', '5-10年', '10年以上', ''] as const;
const AVAILABILITY = ['随时到岗', '一周内到岗', '两周内到岗', '一个月内到岗', '到岗时间不限', ''] as const;

const profileSchema = z.object({
  name: z.string(),
  mobile: z.string(),
  email: z.string(),
  gender: z.enum(GENDERS),
  birthdate: z.string(),
  work_years: z.enum(WORK_YEARS),
  target_title: z.string(),
  intended_city: z.string(),
  expected_salary: z.string(),
  available_date: z.enum(AVAILABILITY),
  education: z.array(entrySchema),
  work: z.array(entrySchema),
  internship: z.array(entrySchema),
  projects: z.array(entrySchema),
  honors: z.array(z.string()),
  summary: z.string(),
  custom_fields: z.array(z.object({ title: z.string(), value: z.string() })),
});

const smartFillOperation = {
  name: 'resume_profile',
  maxTokens: 6000,
  schema: profileSchema,
  system: systemPrompt('简历解析助手', [
    '把用户的简历文字整理成在线简历的各个字段。简历文字可能由 PDF 提取而来：一页的内容连成一行、两栏内容交错，请按语义还原。',
    'name：姓名；mobile：手机号；email：电子邮箱；birthdate：出生日期，写成 YYYY-MM-DD（只知年月时日取 01）。',
    'gender、work_years、available_date 只能取结构中列出的值之一，无法判断时留空。',
    'target_title：求职意向岗位；intended_city：意向城市；expected_salary：期望薪资，照原文。',
    'education 每段：name 学校名称，secondary 所学专业，role 学历（如 本科、硕士）。',
    'work 与 internship 每段：name 公司名称，secondary 部门或行业，role 职位；实习经历放在 internship。',
    'projects 每段：name 项目名称，secondary 所属公司或项目类型，role 参与角色。',
    '每段经历的 start_date、end_date 写成 YYYY-MM-DD（日取 01），“至今”的结束时间留空；content 写该段的职责与成果，每条一行，保留原文的事实和数据。',
    'honors：荣誉、奖项与证书，每项一个；summary：个人总结或自我评价；custom_fields：其他有用的信息（如 专业技能），title 为名称，value 为内容。',
  ]),
};

/** YYYY-MM-DD from a date the model wrote as a year and month or a full date; else empty. */
const isoDate = (text: string): string => {
  const match = /^(\d{4})[-./年](\d{1,2})(?:[-./月](\d{1,2}))?/.exec(text.trim());
  if (!match || Number(match[2]) < 1 || Number(match[2]) > 12) return '';
  return `${match[1]}-${match[2].padStart(2, '0')}-${(match[3] ?? '1').padStart(2, '0')}`;
};

const toEntries = (list: Array<z.infer<typeof entrySchema>>): ProfileEntry[] => {
  const result = list
    .map((item) => ({
      id: randomUUID(),
      name: item.name.trim(),
      secondary: item.secondary.trim(),
      role: item.role.trim(),
      start_date: isoDate(item.start_date),
      end_date: isoDate(item.end_date),
      content: item.content.trim(),
    }))
    .filter((item) => item.name || item.role || item.content);
  // The editor shows every list with at least one entry to fill in.
  return result.length ? result : [{ id: randomUUID(), name: '', secondary: '', role: '', start_date: '', end_date: '', content: '' }];
};

export async function smartFill(client: ModelClient, text: string, fallbackMobile: string, call: AiCall): Promise<ResumeProfile | Failure> {
  const answer = await client.ask(smartFillOperation, userMessage([block('简历', text)]), call);
  if (isFailure(answer)) return answer;
  return {
    name: answer.name.trim(),
    mobile: answer.mobile.trim() || fallbackMobile,
    email: answer.email.trim(),
    gender: answer.gender,
    birthdate: isoDate(answer.birthdate),
    work_years: answer.work_years,
    avatar: '',
    target_title: answer.target_title.trim(),
    intended_city: answer.intended_city.trim(),
    expected_salary: answer.expected_salary.trim(),
    available_date: answer.available_date,
    education: toEntries(answer.education),
    work: toEntries(answer.work),
    internship: toEntries(answer.internship),
    projects: toEntries(answer.projects),
    honors: [...new Set(texts(answer.honors, 30))],
    summary: answer.summary.trim(),
    custom_fields: answer.custom_fields
      .filter((field) => field.title.trim() && field.value.trim())
      .map((field) => ({ id: randomUUID(), title: field.title.trim(), value: field.value.trim() })),
  };
}

const reportSchema = z.object({
  score: z.number(),
  summary: z.string(),
  highlights: z.array(z.string()),
  issues: z.array(z.string()),
  suggestions: z.array(z.string()),
});

const analyzeOperation = {
  name: 'resume_report',
  maxTokens: 2000,
  schema: reportSchema,
  system: systemPrompt('资深简历顾问', [
    '评估用户的简历质量：信息完整度、经历描述是否具体、是否有量化成果、是否突出个人贡献、技能与求职意向是否清楚。',
    'score：0～100 的整数综合评分。',
    'summary：一两句总体评价，点出最主要的问题。',
    'highlights：简历的亮点，每条具体到简历中的内容，2～5 条。',
    'issues：存在的问题，每条具体指出是哪一部分，1～6 条。',
    'suggestions：可直接照做的修改建议，2～6 条。',
  ]),
};

/** The resume as the model reads it: a stored profile's JSON is pruned, plain text goes as it is. */
function resumeData(text: string): string {
  const profile = profileOfText(text);
  return profile ? profileData(profile) : text;
}

export async function analyzeResume(client: ModelClient, text: string, call: AiCall): Promise<ResumeAnalysisReport | Failure> {
  const answer = await client.ask(analyzeOperation, userMessage([block('简历', resumeData(text))]), call);
  if (isFailure(answer)) return answer;
  return {
    score: clamp(answer.score),
    summary: answer.summary.trim(),
    highlights: texts(answer.highlights, 8),
    issues: texts(answer.issues, 8),
    suggestions: texts(answer.suggestions, 8),
  };
}

const figures = (text: string): string[] => text.match(/\d+(?:\.\d+)?/g) ?? [];
const HIGHER_ROLES = /主导|带领|牵头|统筹|负责人/g;

/** What a rewrite made up: figures or a higher role the source does not hold, or advice written into the text. */
function madeUp(source: string, rewritten: string): string[] {
  const problems: string[] = [];
  const added = [...new Set(figures(rewritten).filter((figure) => !figures(source).includes(figure)))];
  if (added.length) problems.push(`改写加入了原文没有的数字：${added.join('、')}`);
  const roles = [...new Set(rewritten.match(HIGHER_ROLES) ?? [])].filter((role) => !source.includes(role));
  if (roles.length) problems.push(`改写把角色写高了：原文没有“${roles.join('”“')}”`);
  if (/建议|待补充/.test(rewritten) && !/建议|待补充/.test(source)) problems.push('改写的文本里写了建议，建议不能写进简历正文');
  return problems;
}

const optimizeOperation = (text: string) => ({
  name: 'optimized_text',
  maxTokens: 3000,
  schema: z.object({ text: nonBlank }),
  system: systemPrompt('简历润色助手', [
    '改写用户简历中的一段经历描述，让它更清楚、更专业。',
    '每个要点一行，以“- ”开头，用准确的动词开头，句末用句号。',
    '保持原文写明的角色和分工：原文是“负责”“参与”“协助”的，不得改成“主导”“带领”等更高的角色。',
    '只保留原文的事实和数据，不得加入原文没有的数字、成果或职责；改写后的文本只写经历本身，不写建议、提示或括号里的说明。',
    'text：改写后的全文。',
  ]),
  // A rewrite that still makes something up when asked again gives way to the plain rewrite of the source.
  check: (answer: { text: string }, mask: (text: string) => string) => {
    const source = mask(text);
    const problems = madeUp(source, answer.text);
    return { problems, mended: problems.length ? { text: rewriteByRules(source).text } : answer };
  },
});

export async function optimizeText(client: ModelClient, text: string, call: AiCall): Promise<OptimizedText | Failure> {
  const answer = await client.ask(optimizeOperation(text), userMessage([block('待优化内容', text)]), call);
  if (isFailure(answer)) return answer;
  return { text: answer.text.trim(), suggestions: [] };
}
