import { randomUUID } from 'node:crypto';
import type { ProfileEntry, ResumeAnalysisReport, ResumeProfile, StoredProfile } from '../../../interface/service/records.ts';
import { completeness, entries, profileText, textOf } from './profile.ts';
import { actionMarks, clamp, findSkills, hasNumbers, lines } from './text.ts';

type Section = 'education' | 'work' | 'internship' | 'projects' | 'skills' | 'honors' | 'summary' | 'basic';

const HEADINGS: Array<[Section, RegExp]> = [
  ['education', /^(?:教育背景|教育经历|学习经历|教育)$/],
  ['internship', /^(?:实习经历|实习经验)$/],
  ['work', /^(?:工作经历|工作经验|职业经历|任职经历)$/],
  ['projects', /^(?:项目经历|项目经验|项目)$/],
  ['skills', /^(?:专业技能|技能特长|技能|个人技能|技术栈)$/],
  ['honors', /^(?:荣誉奖项|获奖情况|荣誉证书|证书|资格证书|奖项荣誉|所获荣誉)$/],
  ['summary', /^(?:自我评价|个人总结|个人评价|自我介绍|个人简介|关于我)$/],
  ['basic', /^(?:基本信息|个人信息|联系方式|求职意向)$/],
];

const DATE = String.raw`(\d{4})\s*[年./-]\s*(\d{1,2})\s*月?`;
const RANGE = new RegExp(`${DATE}\\s*(?:[-–—~～至到]+)\\s*(?:${DATE}|(至今|现在|今))`);

const iso = (year: string, month: string) => `${year}-${month.padStart(2, '0')}-01`;

const headingOf = (line: string): Section | null => {
  const bare = line.replace(/[【】\[\]：:|｜#*\s]/g, '');
  return HEADINGS.find(([, pattern]) => pattern.test(bare))?.[0] ?? null;
};

const entry = (fields: Partial<ProfileEntry>): ProfileEntry => ({
  id: randomUUID(), name: '', secondary: '', role: '', start_date: '', end_date: '', content: '', ...fields,
});

const DEGREES = /(博士|硕士|研究生|本科|学士|大专|专科|MBA)/;

/** Entries of a section: a line with a date range starts an entry, the lines after it are its content. */
function readEntries(section: Section, block: string[]): ProfileEntry[] {
  const result: ProfileEntry[] = [];
  let current: ProfileEntry | null = null;
  for (const line of block) {
    const range = RANGE.exec(line);
    if (range) {
      const rest = line.replace(range[0], ' ').split(/[|｜,，/\s]+/).map((part) => part.trim()).filter(Boolean);
      current = entry({
        start_date: iso(range[1], range[2]),
        end_date: range[3] ? iso(range[3], range[4]) : '',
      });
      if (section === 'education') {
        current.name = rest.find((part) => /(大学|学院|学校|University|College)/i.test(part)) ?? rest[0] ?? '';
        current.role = rest.find((part) => DEGREES.test(part))?.match(DEGREES)?.[0] ?? '';
        current.secondary = rest.find((part) => part !== current!.name && !DEGREES.test(part)) ?? '';
      } else {
        current.name = rest[0] ?? '';
        current.role = rest[1] ?? '';
        current.secondary = rest.slice(2).join(' ');
      }
      result.push(current);
    } else if (current) {
      current.content = current.content ? `${current.content}\n${line}` : line;
    } else {
      result.push((current = entry({ name: line })));
    }
  }
  return result;
}

const blankEntries = (): ProfileEntry[] => [entry({})];

/** A resume profile read from resume text by rules. */
export function smartFill(text: string, fallbackMobile = ''): ResumeProfile {
  const all = lines(text);
  const blocks = new Map<Section, string[]>();
  let section: Section = 'basic';
  for (const line of all) {
    const heading = headingOf(line);
    if (heading) {
      section = heading;
      continue;
    }
    blocks.set(section, [...(blocks.get(section) ?? []), line]);
  }
  const labelled = (labels: string) => new RegExp(`(?:${labels})\\s*[:：]\\s*([^\\s|｜,，;；]{1,40})`).exec(text)?.[1] ?? '';
  const firstLine = all[0] ?? '';
  const name = labelled('姓名') || (/^[\u4e00-\u9fa5·]{2,5}$/.test(firstLine) ? firstLine : '');
  const birth = /(\d{4})\s*[年./-]\s*(\d{1,2})\s*[月./-]\s*(\d{1,2})?\s*日?\s*(?:出生|生)?/.exec(labelled('出生日期|出生年月|生日') || '');
  const skills = [...(blocks.get('skills') ?? [])];
  const found = findSkills(text);
  const honors = (blocks.get('honors') ?? []).flatMap((line) => line.split(/[、，,；;]/)).map((item) => item.trim()).filter(Boolean).slice(0, 20);
  return {
    name,
    mobile: /(?<!\d)1[3-9]\d{9}(?!\d)/.exec(text)?.[0] ?? fallbackMobile,
    email: /[\w.+-]+@[\w-]+(?:\.[\w-]+)+/.exec(text)?.[0] ?? '',
    gender: /性别\s*[:：]?\s*男|(?:^|[\s|｜,，])男(?:[\s|｜,，]|$)/m.test(text) ? '男' : /性别\s*[:：]?\s*女|(?:^|[\s|｜,，])女(?:[\s|｜,，]|$)/m.test(text) ? '女' : '',
    birthdate: birth ? `${birth[1]}-${birth[2].padStart(2, '0')}-${(birth[3] ?? '1').padStart(2, '0')}` : '',
    work_years: '',
    avatar: '',
    target_title: labelled('求职意向|应聘岗位|意向岗位|目标岗位|应聘职位|求职岗位'),
    intended_city: labelled('意向城市|期望城市|工作城市|期望地点'),
    expected_salary: labelled('期望薪资|期望薪酬|薪资要求'),
    available_date: '',
    education: blocks.has('education') ? readEntries('education', blocks.get('education')!) : blankEntries(),
    work: blocks.has('work') ? readEntries('work', blocks.get('work')!) : blankEntries(),
    internship: blocks.has('internship') ? readEntries('internship', blocks.get('internship')!) : blankEntries(),
    projects: blocks.has('projects') ? readEntries('projects', blocks.get('projects')!) : blankEntries(),
    honors,
    summary: (blocks.get('summary') ?? []).join('\n'),
    custom_fields:
      skills.length || found.length
        ? [{ id: randomUUID(), title: '专业技能', value: skills.length ? skills.join('\n') : found.join('、') }]
        : [],
  };
}

/** The report of AI resume analysis; the text is the JSON of the stored profile, or plain resume text. */
export function analyzeResume(text: string): ResumeAnalysisReport {
  let profile: StoredProfile | null = null;
  try {
    const parsed: unknown = JSON.parse(text);
    if (typeof parsed === 'object' && parsed !== null && !Array.isArray(parsed)) profile = parsed as StoredProfile;
  } catch {
    profile = null;
  }
  const body = profile ? profileText(profile) : text;
  const complete = profile ? completeness(profile) : clamp(body.length / 15);
  const work = entries(profile, 'work_entries', 'work', 'experience');
  const projects = entries(profile, 'project_entries', 'projects');
  const details = [...work, ...projects].map((item) => item.content).join('\n');
  const quantified = hasNumbers(details);
  const actions = actionMarks(body);
  const skills = findSkills(body);
  const summary = textOf(profile, 'summary');
  const score = clamp(complete * 0.5 + (quantified ? 15 : 0) + Math.min(actions, 5) * 3 + Math.min(skills.length, 5) * 3 + (summary ? 5 : 0));

  const highlights: string[] = [];
  if (complete >= 75) highlights.push(`简历信息较完整（完成度 ${complete}%）`);
  if (quantified) highlights.push('经历描述中包含量化数据');
  if (actions >= 3) highlights.push('使用了较多行动导向的描述');
  if (skills.length) highlights.push(`体现了 ${skills.slice(0, 5).join('、')} 等技能`);
  if (work.length + projects.length >= 2) highlights.push('工作和项目经历较丰富');

  const issues: string[] = [];
  if (complete < 75) issues.push(`简历完成度只有 ${complete}%，关键信息不完整`);
  if (!quantified) issues.push('经历描述缺少可量化的成果');
  if (work.length + projects.length === 0) issues.push('缺少工作或项目经历');
  if (!summary) issues.push('缺少个人总结');
  if (!textOf(profile, 'target_title', 'title')) issues.push('没有写明求职意向');

  const suggestions: string[] = [];
  if (!quantified) suggestions.push('为每段经历补充 1～2 个数据，如“转化率提升 20%”');
  if (actions < 3) suggestions.push('用“主导、推动、落地”等动词开头，突出个人贡献');
  if (!summary) suggestions.push('补充 3～4 句个人总结，概括优势与求职方向');
  if (skills.length < 3) suggestions.push('补充与目标岗位相关的专业技能关键词');
  suggestions.push('按照目标岗位 JD 调整经历顺序，把最相关的内容放在前面');

  return {
    score,
    summary: `简历综合评分 ${score} 分，完成度 ${complete}%。${issues.length ? `主要问题：${issues[0]}。` : '整体质量较好。'}`,
    highlights,
    issues,
    suggestions,
  };
}

const WEAK_OPENINGS: Array<[RegExp, string]> = [
  [/^(?:我)?(?:主要)?负责/, '主导'],
  [/^(?:我)?参与了?/, '深度参与'],
  [/^(?:我)?帮助/, '协助推动'],
  [/^(?:我)?做了?/, '完成'],
];

/** Rewrites one field's text: one point a line, a strong verb first, a full stop at the end. */
export function optimizeText(text: string): string {
  const points = text
    .replace(/\r\n?/g, '\n')
    .split(/\n|(?<=[。；;])/)
    .map((line) => line.replace(/^(?:[-*•·]|\d+[.、)）])\s*/, '').trim())
    .filter(Boolean);
  return points
    .map((point) => {
      let line = point.replace(/[。；;，,\s]+$/, '');
      for (const [pattern, replacement] of WEAK_OPENINGS) {
        if (pattern.test(line)) {
          line = line.replace(pattern, replacement);
          break;
        }
      }
      return `- ${line}${hasNumbers(line) ? '' : '，并取得可量化的成果（建议补充具体数据）'}。`;
    })
    .join('\n');
}

