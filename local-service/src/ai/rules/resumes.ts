import { randomUUID } from 'node:crypto';
import type { ProfileEntry, ResumeAnalysisReport, ResumeProfile, StoredProfile } from '../../../../contract/records/resumes.ts';
import type { OptimizedText } from '../provider.ts';
import { completeness, entries, experienceEntries, profileOfText, profileText, textOf } from './profile.ts';
import { withIdeographs } from './radicals.ts';
import { actionMarks, clamp, excerpt, findSkills, hasNumbers, readable, trailing } from './text.ts';

type Section = 'education' | 'work' | 'internship' | 'projects' | 'skills' | 'honors' | 'summary' | 'basic';

const HEADING_WORDS: Array<[Section, string[]]> = [
  ['education', ['教育背景', '教育经历', '学习经历', '教育']],
  ['internship', ['实习经历', '实习经验']],
  ['work', ['工作经历', '工作经验', '职业经历', '任职经历']],
  ['projects', ['项目经历', '项目经验', '项目']],
  ['skills', ['专业技能', '技能特长', '技能', '个人技能', '技术栈']],
  ['honors', ['荣誉奖项', '获奖情况', '荣誉证书', '证书', '资格证书', '奖项荣誉', '所获荣誉']],
  ['summary', ['自我评价', '个人总结', '个人评价', '自我介绍', '个人简介', '关于我']],
  ['basic', ['基本信息', '个人信息', '联系方式', '求职意向']],
];
const HEADINGS = new Map(HEADING_WORDS.flatMap(([section, words]) => words.map((word) => [word, section] as const)));
// Four-character headings are safe to find inside a line; shorter ones only stand alone.
const LONG_HEADINGS = [...HEADINGS.keys()].filter((word) => word.length >= 4).join('|');
const HEADING_IN_LINE = new RegExp(`(?<=^|\\s)(${LONG_HEADINGS})(?:\\s*[:：]\\s*|\\s+)(?=\\S)`, 'g');

const DATE = String.raw`(\d{4})\s*[年./-]\s*(\d{1,2})(?:\s*月)?`;
const RANGE = new RegExp(`${DATE}\\s*(?:[-–—‒−―－﹣~～至到]+)\\s*(?:${DATE}|(至今|现在|今))`);

const iso = (year: string, month: string) => `${year}-${month.padStart(2, '0')}-01`;

const LATIN_TAIL = trailing('A-Za-z&');

const headingOf = (line: string): Section | null =>
  HEADINGS.get(line.replace(/[【】[\]：:|｜#*\s]/g, '').replace(LATIN_TAIL, '')) ?? null;

/**
 * Lines of resume text, typed or read from a PDF. pdf.js text holds a page in one line; an item that
 * ends a line is empty and marked as such, so a line ends where an even run of spaces stands
 * (an odd run is a gap within the line). Headings found inside a line start a line of their own.
 */
function resumeLines(text: string): string[] {
  return withIdeographs(text)
    .replace(/\r\n?/g, '\n')
    .split(/\n|(?<! )(?: {2})+(?! )/)
    .flatMap((line) => line.replace(HEADING_IN_LINE, '\n$1\n').split('\n'))
    .map((line) => line.trim())
    .filter(Boolean);
}

const entry = (fields: Partial<ProfileEntry>): ProfileEntry => ({
  id: randomUUID(), name: '', secondary: '', role: '', start_date: '', end_date: '', content: '', ...fields,
});

const DEGREES = /(博士|硕士|研究生|本科|学士|大专|专科|MBA)/;
const SCHOOLS = /(大学|学院|学校|University|College)/i;
const ROLES = /(工程师|经理|总监|主管|专员|助理|实习生|负责人|设计师|架构师|分析师|顾问|组长|主任|实习|Engineer|Manager|Intern|Lead)/i;
const SEPARATORS = /[|｜,，/·•\s]+/;

/** A line short enough to name an entry (not a sentence of its content). */
const namesEntry = (line: string) => line.length <= 30 && !/[。；;！!？?]/.test(line) && !RANGE.test(line);

/** Names, role and dates of an entry from its dated line and the lines that name it. */
function namedEntry(section: Section, range: RegExpExecArray, names: string[]): ProfileEntry {
  const parts = names.join(' ').split(SEPARATORS).filter(Boolean);
  const fields: Partial<ProfileEntry> = { start_date: iso(range[1], range[2]), end_date: range[3] ? iso(range[3], range[4]) : '' };
  const others = (...taken: Array<string | undefined>) => parts.filter((part) => !taken.includes(part));
  if (section === 'education') {
    fields.name = parts.find((part) => SCHOOLS.test(part)) ?? parts[0] ?? '';
    fields.role = parts.find((part) => DEGREES.test(part))?.match(DEGREES)?.[0] ?? '';
    fields.secondary = parts.find((part) => part !== fields.name && !DEGREES.test(part)) ?? '';
  } else {
    const role = parts.find((part, index) => index > 0 && ROLES.test(part)) ?? (section === 'projects' ? parts[1] : undefined);
    fields.name = others(role)[0] ?? '';
    fields.role = role ?? others(fields.name)[0] ?? '';
    fields.secondary = others(fields.name, fields.role).join(' ');
  }
  return entry(fields);
}

/** An entry with its content lines; a degree standing in a column of its own is the entry's degree, not content. */
function withContent(section: Section, result: ProfileEntry, content: string[]): ProfileEntry {
  const degree = section === 'education' && !result.role ? content.find((line) => namesEntry(line) && DEGREES.test(line)) : undefined;
  if (degree) result.role = degree.match(DEGREES)![0];
  result.content = content.filter((line) => line !== degree).map((line) => line.replace(/\s+/g, ' ')).join('\n');
  return result;
}

/**
 * Entries of a section: a line with a date range starts an entry. Its names stand on that line, or,
 * when the dates stand alone, on the lines before it (dates on the right or below the names) or the
 * short lines after it (dates first); the layout of the first entry holds for the whole section.
 */
function readEntries(section: Section, block: string[]): ProfileEntry[] {
  const dated = block.flatMap((line, index) => {
    const range = RANGE.exec(line);
    return range ? [{ index, range, rest: line.replace(range[0], ' ').trim() }] : [];
  });
  if (dated.length === 0) {
    return block.length ? [withContent(section, entry({ name: block[0] }), block.slice(1))] : [];
  }
  const namesBefore = dated[0].rest === '' ? Math.min(dated[0].index, 3) : 0;
  const spans = dated.map(({ index, range, rest }, k) => {
    const previous = k > 0 ? dated[k - 1].index + 1 : 0;
    if (rest) return { range, names: [rest], start: index, content: index + 1 };
    if (namesBefore > 0) {
      const start = Math.max(previous, index - namesBefore);
      return { range, names: block.slice(start, index), start, content: index + 1 };
    }
    // Two short lines name the entry; a third one too when it holds its degree or role (columns spaced apart).
    let content = index + 1;
    const naming = (line: string, taken: number) =>
      namesEntry(line) && (taken < 2 || (taken < 3 && (section === 'education' ? DEGREES : ROLES).test(line)));
    while (content < block.length && naming(block[content], content - index - 1)) content += 1;
    return { range, names: block.slice(index + 1, content), start: index, content };
  });
  const leading = block.slice(0, spans[0].start);
  return spans.map((span, k) => withContent(section, namedEntry(section, span.range, span.names),
    [...(k === 0 ? leading : []), ...block.slice(span.content, spans[k + 1]?.start ?? block.length)]));
}

const blankEntries = (): ProfileEntry[] => [entry({})];

const NAME = /^[\u4e00-\u9fa5·]{2,5}$/;
const TITLE_LINES = /^(?:个人简历|简历|求职简历|RESUME|CV)$/i;
const LABELS = new Set(['姓名', '性别', '年龄', '民族', '籍贯', '电话', '手机', '联系电话', '邮箱', '电子邮箱', '出生年月', '出生日期', '生日',
  '求职意向', '应聘岗位', '意向岗位', '目标岗位', '应聘职位', '求职岗位', '意向城市', '期望城市', '工作城市', '期望地点', '期望薪资',
  '期望薪酬', '薪资要求', '政治面貌', '现居', '学历', ...HEADINGS.keys()]);

const MOBILE = /(?<!\d)(?:\+?86[\s-]?)?(1[3-9]\d)[\s-]?(\d{4})[\s-]?(\d{4})(?!\d)/;
// An address starts where a run of its characters starts, so a long run without "@" is read once.
const EMAIL = /(?<![\w.+-])[\w.+-]+@[\w-]+(?:\.[\w-]+)+/;
const gender = (word: string) => new RegExp(`性别\\s*(?:[:：]\\s*)?${word}|(?:^|[\\s|｜,，])${word}(?:[\\s|｜,，]|$)`, 'm');
const MALE = gender('男');
const FEMALE = gender('女');

/** A resume profile read from resume text by rules. */
export function smartFill(text: string, fallbackMobile = ''): ResumeProfile {
  const all = resumeLines(readable(text));
  const flat = all.join('\n');
  const blocks = new Map<Section, string[]>();
  let section: Section = 'basic';
  for (const line of all) {
    const heading = headingOf(line);
    if (heading) {
      section = heading;
      continue;
    }
    const block = blocks.get(section);
    if (block) block.push(line);
    else blocks.set(section, [line]);
  }
  // "姓名：张三", or a table's cells "姓名 张三"; a neighbouring label is no value.
  const labelled = (labels: string): string => {
    for (const match of flat.matchAll(new RegExp(`(?:${labels})(?:[ \\t]*[:：][ \\t]*|\\s+)([^\\s|｜,，;；:：]{1,40})`, 'g'))) {
      if (!LABELS.has(match[1])) return match[1];
    }
    return '';
  };
  // Without a label the name is the first word of the resume, below a title such as "个人简历".
  const firstName = all.filter((line) => !TITLE_LINES.test(line)).slice(0, 1)
    .map((line) => line.split(SEPARATORS)[0]).find((word) => NAME.test(word) && !LABELS.has(word));
  const name = labelled('姓名') || (firstName ?? '');
  const birth = /(\d{4})\s*[年./-]\s*(\d{1,2})(?:\s*[月./-]\s*(\d{1,2})?)?/.exec(labelled('出生日期|出生年月|生日'));
  const mobile = MOBILE.exec(flat);
  const skills = [...(blocks.get('skills') ?? [])];
  const found = findSkills(flat);
  const honors = (blocks.get('honors') ?? []).flatMap((line) => line.split(/[、，,；;]/)).map((item) => item.trim()).filter(Boolean).slice(0, 20);
  const entriesOf = (key: Section) => {
    const read = blocks.has(key) ? readEntries(key, blocks.get(key)!) : [];
    return read.length ? read : blankEntries();
  };
  return {
    name,
    mobile: mobile ? mobile.slice(1, 4).join('') : fallbackMobile,
    email: EMAIL.exec(flat)?.[0] ?? '',
    gender: MALE.test(flat) ? '男' : FEMALE.test(flat) ? '女' : '',
    birthdate: birth ? `${birth[1]}-${birth[2].padStart(2, '0')}-${(birth[3] ?? '1').padStart(2, '0')}` : '',
    work_years: '',
    avatar: '',
    target_title: labelled('求职意向|应聘岗位|意向岗位|目标岗位|应聘职位|求职岗位'),
    intended_city: labelled('意向城市|期望城市|工作城市|期望地点'),
    expected_salary: labelled('期望薪资|期望薪酬|薪资要求'),
    available_date: '',
    education: entriesOf('education'),
    work: entriesOf('work'),
    internship: entriesOf('internship'),
    projects: entriesOf('projects'),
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
  const profile: StoredProfile = profileOfText(text) ?? { ...smartFill(text) };
  const body = readable(profileText(profile));
  const complete = completeness(profile);
  // Internships are experience: a student's internships count as a graduate's work does.
  const work = experienceEntries(profile);
  const projects = entries(profile, 'project_entries', 'projects');
  const details = readable([...work, ...projects].map((item) => item.content).join('\n'));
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
  if (actions < 3) suggestions.push('每条经历用动词开头，写清你本人做了什么、怎么做的，负责与参与的部分如实区分');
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

// A rewrite keeps who did what as written ("负责" and "参与" stay, never "主导"); only a leading
// "我" goes, since the resume speaks for its owner. "我们" stays: it says the work was shared.
const FIRST_PERSON = /^(?:我|本人)(?!们)/;
const POINT_END = trailing('。；;，,\\s');
// A point that only takes part in the work: what the candidate did in it is worth saying.
const SHARED_PART = /^(?:参与|协助|配合|支持)/;

/**
 * Rewrites one field's text: one point a line, a marker first, a full stop at the end. It adds no
 * word of advice and no figure to the text: what the text lacks stands beside it, as suggestions.
 */
export function optimizeText(text: string): OptimizedText {
  const points = readable(text)
    .replace(/\r\n?/g, '\n')
    .split(/\n|(?<=[。；;])/)
    .map((line) => line.replace(/^(?:[-*•·]|\d+[.、)）])\s*/, '').trim())
    .map((point) => point.replace(POINT_END, '').replace(FIRST_PERSON, '').replace(/\s+/g, ' '))
    .filter(Boolean);
  const quote = (point: string) => `“${excerpt(point, 20)}”`;
  const unmeasured = points.filter((point) => !hasNumbers(point)).slice(0, 3);
  const shared = points.filter((point) => SHARED_PART.test(point)).slice(0, 3);
  return {
    text: points.map((point) => `- ${point}。`).join('\n'),
    suggestions: [
      ...unmeasured.map((point) => `${quote(point)}没有写明结果：如有真实数据，可补充规模、用时或效果`),
      ...shared.map((point) => `${quote(point)}写的是参与：可写清你本人负责的部分和做法`),
    ],
  };
}
