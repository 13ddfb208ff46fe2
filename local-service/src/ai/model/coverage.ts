// What a model interview should cover, planned once from the job and the resume: the questions it
// works through in order, which the model words in its own way, and asks verbatim when it must.
import type { ProfileEntry, StoredProfile } from '../../../../contract/records/index.ts';
import type { InterviewJob } from '../provider.ts';
import { clause, excerpt } from '../rules/text.ts';

/** Entries of one list of a stored profile that name something; smart-fill may have left odd shapes. */
function entries(profile: StoredProfile | null, key: 'projects' | 'internship' | 'work'): ProfileEntry[] {
  const list = profile?.[key];
  return Array.isArray(list) ? list.filter((entry): entry is ProfileEntry => typeof entry?.name === 'string' && entry.name.trim() !== '') : [];
}

const named = (text: string) => excerpt(clause(text.trim()), 30);

/** The plan's questions, the self-introduction first and the candidate's own questions last. */
export function coveragePlan({ title, job, profile }: InterviewJob): string[] {
  const role = title || '这个岗位';
  const resume = [
    ...entries(profile ?? null, 'projects').slice(0, 2).map((entry) => `简历里的项目「${named(entry.name)}」：你在其中具体负责什么、怎么做的、结果如何？`),
    ...entries(profile ?? null, 'internship').slice(0, 1).map((entry) => `你在「${named(entry.name)}」的实习中独立负责过哪件事？具体怎么做的？`),
    ...entries(profile ?? null, 'work').slice(0, 1).map((entry) => `你在「${named(entry.name)}」最有代表性的一项工作是什么？你本人的贡献是什么？`),
  ];
  const duty = (job?.responsibilities ?? []).filter((item) => item.trim()).map((item) => `岗位职责里有“${named(item)}”，结合你的经历讲讲你会怎样做好它。`);
  const requirements = [
    ...(job?.requirements ?? []).filter((item) => item.trim()).slice(0, 1).map((item) => `岗位要求“${named(item)}”，你在这方面有哪些实践？`),
    ...(job?.skills ?? []).filter((item) => item.trim()).slice(0, 2).map((skill) => `请讲讲你用 ${named(skill)} 解决过的一个具体问题，难点在哪里？`),
  ];
  // The most telling first: a hard requirement, then the resume's own experience, then the duties.
  const specific = [requirements[0], resume[0], resume[1], duty[0], requirements[1]].filter((item) => item !== undefined);
  return [
    `请做一个简短的自我介绍，重点讲和${role}相关的经历。`,
    ...specific,
    '讲一次你遇到困难或分歧的经历：当时的情况、你怎么处理的、结果和反思。',
    `你为什么想做${role}？未来一到三年有什么打算？`,
    '我的问题问完了，你有什么想问我的吗？',
  ];
}

/**
 * The plan cut to an interview of `target` main questions: the self-introduction, as many questions on
 * the job and the resume as there is room for beside one on conduct, motivation when there is room
 * left, then the candidate's own questions.
 */
export function fitPlan(plan: string[], target: number): string[] {
  if (plan.length < 4) return plan;
  const room = Math.max(0, target - 2);
  const [conduct, motivation] = plan.slice(-3, -1);
  const specific = plan.slice(1, -3).slice(0, Math.max(1, room - 1));
  const general = [conduct, motivation].slice(0, Math.max(1, room - specific.length));
  return [plan[0], ...specific, ...general, plan[plan.length - 1]];
}
