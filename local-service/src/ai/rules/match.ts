import type { JobRecord, MatchResult, StoredProfile } from '../../../../contract/records/index.ts';
import { completeness, entries, profileText, textOf } from './profile.ts';
import { clamp, containsWord, hasNumbers, jdSkills, readable } from './text.ts';

/** The words a JD is matched on: its skills, and skills found in its text and requirements. */
function jdKeywords(job: JobRecord): string[] {
  const words = [...(job.skills ?? []), ...jdSkills(`${job.title}\n${job.jd_text}\n${(job.requirements ?? []).join('\n')}`)];
  return [...new Set(words)].slice(0, 20);
}

const EDUCATION_RANK: Array<[RegExp, number]> = [[/博士/, 4], [/硕士|研究生/, 3], [/本科|学士/, 2], [/大专|专科/, 1]];
const rank = (text: string) => EDUCATION_RANK.find(([pattern]) => pattern.test(text))?.[1] ?? 0;

export function matchJob(job: JobRecord, profile: StoredProfile): { score: number; result: MatchResult } {
  const text = readable(profileText(profile));
  const keywords = jdKeywords(job);
  const covered = keywords.filter((word) => containsWord(text, word));
  const missing = keywords.filter((word) => !covered.includes(word));
  const coverage = keywords.length ? Math.round((covered.length / keywords.length) * 100) : 0;

  const work = [...entries(profile, 'work_entries', 'work', 'experience'), ...entries(profile, 'internship_entries', 'internship')];
  const projects = entries(profile, 'project_entries', 'projects');
  const education = entries(profile, 'education_entries', 'education');
  const target = textOf(profile, 'target_title', 'title');
  const complete = completeness(profile);
  const quantified = [...work, ...projects].some((item) => hasNumbers(item.content));
  const required = rank(`${job.education ?? ''}\n${job.jd_text}`);
  const held = Math.max(0, ...education.map((item) => rank(`${item.role} ${item.name} ${item.content}`)));
  const titleWords = job.title.replace(/[（(].*?[)）]/g, '').split(/[\s/、,，-]+/).filter((word) => word.length >= 2);

  const dimensions = [
    { title: '专业技能', score: clamp(30 + coverage * 0.7), analysis: `覆盖 ${covered.length}/${keywords.length} 个岗位技能关键词。` },
    { title: '工作经验', score: clamp(35 + Math.min(work.length, 3) * 15 + (quantified ? 10 : 0)), analysis: work.length ? `有 ${work.length} 段工作或实习经历。` : '简历中没有工作经历。' },
    { title: '项目经历', score: clamp(35 + Math.min(projects.length, 3) * 15 + (quantified ? 10 : 0)), analysis: projects.length ? `有 ${projects.length} 段项目经历。` : '简历中没有项目经历。' },
    { title: '教育背景', score: clamp(held === 0 ? 50 : held >= required ? 90 : 60), analysis: held >= required ? '学历满足岗位要求。' : '学历与岗位要求存在差距或未写明。' },
    { title: '岗位意向', score: clamp(target ? (titleWords.some((word) => target.includes(word)) ? 95 : 70) : 40), analysis: target ? `求职意向：${target}。` : '没有写明求职意向。' },
    { title: '简历完整度', score: complete, analysis: `在线简历完成度 ${complete}%。` },
  ];
  const score = clamp(dimensions.reduce((sum, item) => sum + item.score, 0) / dimensions.length * 0.7 + coverage * 0.3);

  const suggestions: string[] = [];
  if (missing.length) suggestions.push(`在经历中补充与 ${missing.slice(0, 5).join('、')} 相关的实践`);
  if (!quantified) suggestions.push('为工作和项目经历补充量化结果');
  if (!target) suggestions.push(`把求职意向写为“${job.title}”`);
  if (complete < 80) suggestions.push('完善在线简历的基础信息和个人总结');
  if (suggestions.length === 0) suggestions.push('简历与岗位匹配良好，面试前重点准备核心项目的细节');

  const level = score >= 80 ? '高度匹配' : score >= 65 ? '较为匹配' : score >= 50 ? '部分匹配' : '匹配度较低';
  return {
    score,
    result: {
      jd_coverage: coverage,
      dimensions,
      competitiveness: { score, analysis: `综合匹配度 ${score} 分，${level}。${covered.length ? `优势在于 ${covered.slice(0, 3).join('、')}。` : ''}` },
      interview_risk: {
        score: clamp(100 - coverage * 0.6 - (quantified ? 15 : 0) - (projects.length ? 10 : 0)),
        analysis: missing.length ? `面试官可能追问 ${missing.slice(0, 3).join('、')} 相关经验。` : '主要技能都有覆盖，风险较低。',
      },
      optimization_impact: {
        score: clamp(missing.length * 8 + (quantified ? 0 : 20) + (100 - complete) * 0.3),
        analysis: missing.length || !quantified ? '按建议补充关键词和量化成果后，匹配度还有明显提升空间。' : '简历已较完善，提升空间有限。',
      },
      summary: `你的简历与「${job.title}」${level}（${score} 分），JD 关键词覆盖率 ${coverage}%。`,
      core_keywords: covered,
      missing_keywords: missing,
      suggestions,
    },
  };
}
