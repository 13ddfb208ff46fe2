import type { JobRecord, MatchResult, StoredProfile } from '../../../../contract/records/index.ts';
import { completeness, entries, experienceEntries, experienceMonths, profileText, textOf } from './profile.ts';
import { clamp, hasNumbers, jdSkills, readable, skillEvidence, statedYears } from './text.ts';

/** The words a JD is matched on: its skills, and skills found in its text and requirements. */
export function jdKeywords(job: JobRecord): string[] {
  const words = [...(job.skills ?? []), ...jdSkills(`${job.title}\n${job.jd_text}\n${(job.requirements ?? []).join('\n')}`)];
  return [...new Set(words)].slice(0, 20);
}

const DEGREES: Array<[RegExp, number, string]> = [
  [/博士/, 4, '博士'], [/硕士|研究生/, 3, '硕士'], [/本科|学士/, 2, '本科'], [/大专|专科/, 1, '大专'],
];
const DEGREE_WORDS = /博士|硕士|研究生|本科|学士|大专|专科/g;

/** A JD without its wishes: a clause that says "优先" or "加分" ("硕士优先", "有管理经验者优先") asks for nothing. */
const demanded = (text: string) => text.split(/[，,。；;\n]/).filter((clause) => !/优先|加分/.test(clause)).join('\n');

const rank = (text: string) => DEGREES.find(([pattern]) => pattern.test(text))?.[1] ?? 0;
const degreeName = (level: number) => DEGREES.find(([, value]) => value === level)?.[2] ?? '';

/** The lowest degree a job accepts (its education field, else its JD), 0 when it names none. */
function requiredDegree(job: JobRecord): number {
  const stated = (text: string) => Math.min(...(demanded(text).match(DEGREE_WORDS) ?? []).map(rank));
  const level = stated(job.education ?? '');
  return Number.isFinite(level) ? level : Number.isFinite(stated(job.jd_text)) ? stated(job.jd_text) : 0;
}

/** The fewest years a job asks for (its experience field, else its JD), 0 when it asks for none. */
const requiredYears = (job: JobRecord): number => statedYears(job.experience ?? '') ?? statedYears(demanded(job.jd_text)) ?? 0;

/** The candidate's years of experience: dated work and internships, the stated work years or a summary's claim. */
function heldYears(profile: StoredProfile, today: Date): number | null {
  const months = experienceMonths(profile, today);
  const known = [months === null ? null : months / 12, statedYears(textOf(profile, 'work_years')), statedYears(textOf(profile, 'summary'))]
    .filter((value): value is number => value !== null);
  return known.length ? Math.max(...known) : null;
}

const years = (value: number) => `${Math.round(value * 10) / 10} 年`;

export function matchJob(job: JobRecord, profile: StoredProfile, today = new Date()): { score: number; result: MatchResult } {
  const text = readable(profileText(profile));
  const keywords = jdKeywords(job);
  const evidence = new Map(keywords.map((word) => [word, skillEvidence(text, word)]));
  const covered = keywords.filter((word) => evidence.get(word));
  const missing = keywords.filter((word) => !evidence.get(word));
  const implied = covered.filter((word) => evidence.get(word) !== word).map((word) => `${word}（${evidence.get(word)}）`);
  const coverage = keywords.length ? Math.round((covered.length / keywords.length) * 100) : 0;

  const work = experienceEntries(profile);
  const internships = entries(profile, 'internship_entries', 'internship').length;
  const projects = entries(profile, 'project_entries', 'projects');
  const education = entries(profile, 'education_entries', 'education');
  const target = textOf(profile, 'target_title', 'title');
  const complete = completeness(profile);
  const quantified = [...work, ...projects].some((item) => hasNumbers(item.content));
  const titleWords = job.title.replace(/[（(].*?[)）]/g, '').split(/[\s/、,，-]+/).filter((word) => word.length >= 2);

  // Hard requirements: a year count and a degree the JD asks for.
  const neededYears = requiredYears(job);
  const hadYears = heldYears(profile, today);
  const neededDegree = requiredDegree(job);
  const heldDegree = Math.max(0, ...education.map((item) => rank(`${item.role} ${item.name} ${item.content}`)));
  const unmet: string[] = [];
  const unknown: string[] = [];
  const unstated: string[] = [];
  if (neededYears > 0 && hadYears !== null && hadYears < neededYears) {
    unmet.push(`岗位要求 ${neededYears} 年以上经验，简历中的工作与实习经历合计约 ${years(hadYears)}`);
  } else if (neededYears > 0 && hadYears === null) {
    unknown.push(`简历未写明经历的起止时间，无法确认是否满足 ${neededYears} 年以上经验的要求`);
    unstated.push('每段经历的起止时间');
  }
  if (neededDegree > 0 && heldDegree > 0 && heldDegree < neededDegree) {
    unmet.push(`岗位要求${degreeName(neededDegree)}及以上学历，简历中最高学历为${degreeName(heldDegree)}`);
  } else if (neededDegree > 0 && heldDegree === 0) {
    unknown.push(`简历未写明学历，岗位要求${degreeName(neededDegree)}及以上`);
    unstated.push('学历');
  }

  const workBase = 35 + Math.min(work.length, 3) * 15 + (quantified ? 10 : 0);
  const workScore = neededYears === 0 ? workBase
    : hadYears === null ? Math.min(workBase, 60)
    : hadYears >= neededYears ? workBase : 20 + 40 * (hadYears / neededYears);
  const workYears = neededYears === 0 ? ''
    : hadYears === null ? `未能确认工作年限，岗位要求 ${neededYears} 年以上。`
    : `合计约 ${years(hadYears)}，${hadYears >= neededYears ? '满足' : '未达到'}岗位 ${neededYears} 年以上的要求。`;
  const workAnalysis = work.length
    ? `有 ${work.length} 段工作或实习经历${internships ? `（其中实习 ${internships} 段）` : ''}。${workYears}`
    : `简历中没有工作或实习经历。${workYears}`;
  const educationDimension = heldDegree === 0
    ? { score: 50, analysis: '简历未写明学历。' }
    : heldDegree >= neededDegree
      ? { score: 90, analysis: '学历满足岗位要求。' }
      : { score: 30, analysis: `学历未达到岗位要求（要求${degreeName(neededDegree)}及以上，简历为${degreeName(heldDegree)}）。` };

  const dimensions = [
    {
      title: '专业技能', score: clamp(30 + coverage * 0.7),
      analysis: `覆盖 ${covered.length}/${keywords.length} 个岗位技能关键词。${implied.length ? `其中 ${implied.join('、')} 由相关技能体现。` : ''}`,
    },
    { title: '工作经验', score: clamp(workScore), analysis: workAnalysis },
    { title: '项目经历', score: clamp(35 + Math.min(projects.length, 3) * 15 + (quantified ? 10 : 0)), analysis: projects.length ? `有 ${projects.length} 段项目经历。` : '简历中没有项目经历。' },
    { title: '教育背景', score: educationDimension.score, analysis: educationDimension.analysis },
    { title: '岗位意向', score: clamp(target ? (titleWords.some((word) => target.includes(word)) ? 95 : 70) : 40), analysis: target ? `求职意向：${target}。` : '没有写明求职意向。' },
    { title: '简历完整度', score: complete, analysis: `在线简历完成度 ${complete}%。` },
  ];
  const weighed = clamp(dimensions.reduce((sum, item) => sum + item.score, 0) / dimensions.length * 0.7 + coverage * 0.3);
  // A hard requirement not met screens most applications out, whatever else matches.
  const score = unmet.length ? Math.min(weighed, 59) : weighed;

  const suggestions: string[] = [];
  if (unmet.length) suggestions.push(`硬性要求未满足（${unmet.join('；')}），投递前确认岗位能否放宽，并在简历中突出最相关的成果`);
  if (unstated.length) suggestions.push(`在简历中写明${unstated.join('和')}，便于确认是否满足岗位的硬性要求`);
  if (missing.length) suggestions.push(`在经历中补充与 ${missing.slice(0, 5).join('、')} 相关的实践`);
  if (!quantified) suggestions.push('为工作和项目经历补充量化结果');
  if (!target) suggestions.push(`把求职意向写为“${job.title}”`);
  if (complete < 80) suggestions.push('完善在线简历的基础信息和个人总结');
  if (suggestions.length === 0) suggestions.push('简历与岗位匹配良好，面试前重点准备核心项目的细节');

  const level = score >= 80 ? '高度匹配' : score >= 65 ? '较为匹配' : score >= 50 ? '部分匹配' : '匹配度较低';
  const requirementsText = `${unmet.length ? `未满足硬性要求：${unmet.join('；')}。` : ''}${unknown.length ? `${unknown.join('；')}。` : ''}`;
  return {
    score,
    result: {
      jd_coverage: coverage,
      dimensions,
      competitiveness: { score, analysis: `综合匹配度 ${score} 分，${level}。${covered.length ? `优势在于 ${covered.slice(0, 3).join('、')}。` : ''}` },
      interview_risk: {
        score: clamp(100 - coverage * 0.6 - (quantified ? 15 : 0) - (projects.length ? 10 : 0) + unmet.length * 25),
        analysis: `${requirementsText}${missing.length ? `面试官可能追问 ${missing.slice(0, 3).join('、')} 相关经验。` : unmet.length ? '' : '主要技能都有覆盖，风险较低。'}`,
      },
      optimization_impact: {
        score: clamp(missing.length * 8 + (quantified ? 0 : 20) + (100 - complete) * 0.3),
        analysis: missing.length || !quantified ? '按建议补充关键词和量化成果后，匹配度还有明显提升空间。' : '简历已较完善，提升空间有限。',
      },
      summary: `你的简历与「${job.title}」${level}（${score} 分），JD 关键词覆盖率 ${coverage}%。${requirementsText}`,
      core_keywords: covered,
      missing_keywords: missing,
      suggestions,
    },
  };
}
