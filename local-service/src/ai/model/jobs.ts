// JD recognition and breakdown by the model.
import { z } from 'zod';
import type { RecognizedJd } from '../../../../contract/records/jobs.ts';
import { EXPERIENCE_OPTIONS, SALARY_OPTIONS } from '../../../../contract/options.ts';
import { isFailure, type Failure } from '../../http/result.ts';
import type { AiCall } from '../call.ts';
import type { JdBreakdown, JobText } from '../provider.ts';
import { normalizeJd, recognizeExperience, recognizeSalary } from '../rules/jobs.ts';
import type { ModelClient } from './client.ts';
import { block, systemPrompt, userMessage } from './prompt.ts';

const items = (list: string[], limit: number): string[] => list.map((item) => item.trim()).filter(Boolean).slice(0, limit);

const JD_PARTS = [
  'responsibilities：岗位职责，每条一项，去掉序号和结尾标点，最多 12 条。',
  'requirements：任职要求，每条一项，去掉序号和结尾标点，最多 12 条。',
  'skills：岗位真正要求候选人掌握的技能或能力关键词（如 Java、数据分析、项目管理），最多 15 个；只是协作对象的岗位或部门（如“与产品、设计、后端协作”中的产品、设计、后端）不算。',
];

const recognizedSchema = z.object({
  title: z.string(),
  company: z.string(),
  salary: z.string(),
  experience: z.string(),
  education: z.string(),
  city: z.string(),
  responsibilities: z.array(z.string()),
  requirements: z.array(z.string()),
  skills: z.array(z.string()),
});

const recognizeOperation = {
  name: 'recognized_jd',
  maxTokens: 3000,
  schema: recognizedSchema,
  system: systemPrompt('岗位 JD 识别助手', [
    '从用户粘贴的招聘信息中识别岗位的各项信息。',
    'title：岗位名称；company：公司名称；city：工作城市（只写城市名）。',
    `salary：薪资；能对应时取以下之一：${SALARY_OPTIONS.join('、')}，否则按原文写出范围（如 25-40K·14薪）。`,
    `experience：经验要求；能对应时取以下之一：${EXPERIENCE_OPTIONS.join('、')}。`,
    'education：学历要求，例如“本科及以上”。',
    ...JD_PARTS,
  ]),
};

export async function recognizeJd(client: ModelClient, text: string, call: AiCall): Promise<RecognizedJd | Failure> {
  const normalized = normalizeJd(text);
  const answer = await client.ask(recognizeOperation, userMessage([block('招聘信息', normalized)]), call);
  if (isFailure(answer)) return answer;
  return {
    title: answer.title.trim(),
    company: answer.company.trim(),
    // The editor offers fixed choices: a range that fits one is stored as that choice.
    salary: recognizeSalary(answer.salary) || answer.salary.trim(),
    experience: recognizeExperience(answer.experience) || answer.experience.trim(),
    education: answer.education.trim(),
    city: answer.city.trim(),
    jd_text: normalized,
    responsibilities: items(answer.responsibilities, 12),
    requirements: items(answer.requirements, 12),
    skills: items(answer.skills, 15),
  };
}

const breakdownSchema = z.object({
  city: z.string(),
  ai_description: z.string(),
  responsibilities: z.array(z.string()),
  requirements: z.array(z.string()),
  skills: z.array(z.string()),
});

const breakdownOperation = {
  name: 'jd_breakdown',
  maxTokens: 2000,
  schema: breakdownSchema,
  system: systemPrompt('岗位分析助手', [
    '把一个已保存岗位的 JD 拆解为结构化信息，供求职者准备面试。',
    'city：工作城市（只写城市名，未写明则留空）。',
    'ai_description：两三句话概括这个岗位做什么、看重什么样的人，不超过 150 字。',
    ...JD_PARTS,
  ]),
};

export async function breakDownJd(client: ModelClient, job: JobText, call: AiCall): Promise<JdBreakdown | Failure> {
  const answer = await client.ask(
    breakdownOperation,
    userMessage([block('岗位', `岗位名称：${job.title}\n公司：${job.company}\n岗位 JD：\n${job.jd_text}`)]),
    call,
  );
  if (isFailure(answer)) return answer;
  return {
    city: answer.city.trim(),
    ai_description: answer.ai_description.trim(),
    responsibilities: items(answer.responsibilities, 12),
    requirements: items(answer.requirements, 12),
    skills: items(answer.skills, 15),
  };
}
