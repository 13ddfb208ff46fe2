import type { RecognizedJd } from '../../../../contract/records/jobs.ts';
import type { JdBreakdown, JobText } from '../provider.ts';
import { clause, excerpt, jdSkills, lines, readable, stripMarker } from './text.ts';

const RESPONSIBILITY_HEADS = /^(?:岗位职责|工作职责|职位职责|工作内容|职责描述|你将负责|主要职责|职责[:：])[:：]?\s*/;
const REQUIREMENT_HEADS = /^(?:任职要求|岗位要求|任职资格|职位要求|我们希望你|技能要求|资格要求|招聘要求|要求[:：])[:：]?\s*/;
// A description that holds duties and requirements in one block, as job boards show them.
const MIXED_HEADS = /^(?:(?:职位描述|岗位描述|职位详情|岗位详情|职位说明|岗位说明)[:：]?|JD(?:[:：]|$))\s*/;
const OTHER_HEADS = /^(?:福利待遇|公司福利|薪资福利|工作地点|公司介绍|关于我们|加分项|公司简介|上班地址)[:：]?/;

const CITIES = ['北京', '上海', '广州', '深圳', '杭州', '南京', '苏州', '成都', '重庆', '武汉', '西安', '天津', '长沙', '郑州', '厦门', '青岛', '合肥', '济南', '东莞', '佛山', '宁波', '无锡', '大连', '沈阳', '福州', '珠海', '昆明', '哈尔滨', '远程'];

// What a candidate must bring rather than do: it opens with knowing or having, or names experience, degree or a preference.
const REQUIREMENT_ITEM = /^(?:熟悉|熟练|掌握|精通|了解|具备|具有|拥有|有|本科|硕士|博士|大专|统招|学历|\d+\s*年|[一二两三四五六七八九十]+年|计算机|相关专业|良好|较强|优秀|善于|擅长|能够|对.{1,20}(?:有|感兴趣|热情))|熟悉|熟练|精通|经验|学历|本科|硕士|专业|优先|能力|证书/;
const DUTY_ITEM = /^(?:负责|参与|主导|设计|开发|维护|推动|完成|制定|协助|跟进|优化|搭建|带领|撰写|规划|建设|保障|分析|对接|管理|组织|支持|落地|配合|协同|与)/;
const isRequirement = (item: string) => !DUTY_ITEM.test(item) && REQUIREMENT_ITEM.test(item);

// Items run on within a pasted line: "1.负责…；2.熟悉…" (a figure such as "3.5" is no enumerator). A run
// of blanks is tried where it starts only, so a long run is read once.
const ITEM_BREAK = /[；;]|(?<!\s)\s+(?=\d{1,2}\s*[.、．)）](?!\d))|(?<=[。，,])(?=\d{1,2}\s*[.、．)）](?!\d))/;
// A tag line such as "Java" or "MySQL" is no item: an item says something in words.
const saysSomething = (item: string) => item.length >= 4 && ((item.match(/[\u4e00-\u9fff]/g)?.length ?? 0) >= 2 || item.length >= 12);
const items = (line: string) => line.split(ITEM_BREAK).map((part) => clause(stripMarker(part.trim()))).filter(saysSomething);

type Part = 'responsibilities' | 'requirements' | 'mixed';
const HEADS: Array<[RegExp, Part]> = [[RESPONSIBILITY_HEADS, 'responsibilities'], [REQUIREMENT_HEADS, 'requirements'], [MIXED_HEADS, 'mixed']];

/** Splits a JD into its responsibility and requirement items by their headings, or, within one description block, by what each item says. */
function sections(text: string): { responsibilities: string[]; requirements: string[] } {
  const result = { responsibilities: [] as string[], requirements: [] as string[] };
  const sort = (item: string) => (isRequirement(item) ? result.requirements : result.responsibilities).push(item);
  let current: Part | null = null;
  const add = (line: string) => {
    for (const item of items(line)) {
      if (current === 'mixed') sort(item);
      else if (current) result[current].push(item);
    }
  };
  for (const line of lines(text)) {
    const head = HEADS.find(([pattern]) => pattern.test(line));
    if (head) {
      current = head[1];
      add(line.replace(head[0], ''));
    } else if (OTHER_HEADS.test(line)) {
      current = null;
    } else if (current) {
      add(line);
    }
  }
  if (result.responsibilities.length === 0 && result.requirements.length === 0) {
    // No headings: each item after the title goes by what it says.
    for (const line of lines(text).slice(1)) {
      for (const item of items(line)) if (item.length >= 6) sort(item);
    }
  }
  return {
    responsibilities: result.responsibilities.slice(0, 12).map((item) => excerpt(item, 200)),
    requirements: result.requirements.slice(0, 12).map((item) => excerpt(item, 200)),
  };
}

const labelled = (text: string, labels: string): string => {
  const match = new RegExp(`(?:${labels})\\s*[:：]\\s*([^\\n]{1,60})`).exec(text);
  return match ? match[1].trim() : '';
};

const SALARY_OPTIONS: Array<[string, number, number]> = [
  ['10K以下', 0, 10],
  ['10–15K', 10, 15],
  ['15–20K', 15, 20],
  ['20–30K', 20, 30],
  ['30–50K', 30, 50],
  ['50K以上', 50, Infinity],
];

// A figure is read from its first digit, so a long run of digits is read once, not from each of them.
const SALARY_RANGE = /(?<!\d)(\d+(?:\.\d+)?)\s*(?:([kK千万wW])\s*)?[-–—~～至到]\s*(\d+(?:\.\d+)?)\s*([kK千万wW])(?:\s*[·xX*]\s*(\d{2})\s*薪)?/;

/** A salary text mapped onto the salary options where its range fits one, else as written. */
export function recognizeSalary(text: string): string {
  if (/面议/.test(text)) return '薪资面议';
  const range = SALARY_RANGE.exec(text);
  if (!range) return '';
  const unit = (symbol: string | undefined) => (symbol && /[万wW]/.test(symbol) ? 10 : 1);
  const low = Number(range[1]) * unit(range[2] ?? range[4]);
  const high = Number(range[3]) * unit(range[4]);
  const fit = SALARY_OPTIONS.find(([, from, to]) => low >= from && high <= to);
  return fit ? fit[0] : range[0].replace(/\s+/g, '');
}

export function recognizeExperience(text: string): string {
  if (/经验不限|不限经验/.test(text)) return '经验不限';
  if (/应届|校招|毕业生/.test(text)) return '应届生';
  const range = /(\d{1,2})\s*[-–—~～至到]\s*(\d{1,2})\s*年/.exec(text);
  if (range) {
    const pair = `${range[1]}–${range[2]}年`;
    return ['1–3年', '3–5年', '5–10年'].includes(pair) ? pair : `${range[1]}-${range[2]}年`;
  }
  const atLeast = /(\d{1,2})\s*年以上/.exec(text);
  if (atLeast) return Number(atLeast[1]) >= 10 ? '10年以上' : `${atLeast[1]}年以上`;
  if (/1年以内|一年以内|1年以下/.test(text)) return '1年以内';
  return '';
}

const recognizeEducation = (text: string): string => {
  const match = /(博士|硕士|研究生|本科|大专|专科|高中)(?:及以上|以上)?(?:学历)?/.exec(text);
  return match ? match[0].replace(/学历$/, '') : '';
};

const recognizeTitle = (text: string): string => {
  const labelledTitle = labelled(text, '岗位名称|职位名称|招聘岗位|职位|岗位');
  if (labelledTitle && labelledTitle.length <= 30) return labelledTitle;
  const first = lines(text)[0] ?? '';
  // A bracket closes within a short distance; the line is cut at its first figure.
  const cleaned = first.replace(/[（(【[].{0,60}?[）)】\]]/g, '').replace(/\d[^]*$/, '').trim();
  return cleaned.length >= 2 && cleaned.length <= 20 && !RESPONSIBILITY_HEADS.test(cleaned) ? cleaned : '';
};

const recognizeCompany = (text: string): string => {
  const labelledCompany = labelled(text, '公司名称|公司|企业名称|招聘单位');
  if (labelledCompany && labelledCompany.length <= 40) return labelledCompany;
  const match = /([\u4e00-\u9fa5A-Za-z0-9（）()]{2,30}(?:有限公司|股份公司|集团|科技公司|工作室))/.exec(text);
  return match ? match[1] : '';
};

export const recognizeCity = (text: string): string => {
  const labelledCity = labelled(text, '工作地点|工作城市|城市|地点|base');
  const source = labelledCity || text;
  return CITIES.find((city) => source.includes(city)) ?? '';
};

// Spaces before a line break go from where their run starts, so a long run is read once.
const LINE_END_SPACES = /(?<![ \t])[ \t]+\n/g;

/** A JD as stored: Unix line breaks, no spaces at line ends, no blank ends. */
export const normalizeJd = (text: string): string => text.replace(/\r\n?/g, '\n').replace(LINE_END_SPACES, '\n').trim();

export function recognizeJd(text: string): RecognizedJd {
  const normalized = normalizeJd(readable(text));
  const { responsibilities, requirements } = sections(normalized);
  return {
    title: recognizeTitle(normalized),
    company: recognizeCompany(normalized),
    salary: recognizeSalary(normalized),
    experience: recognizeExperience(normalized),
    education: recognizeEducation(normalized),
    city: recognizeCity(normalized),
    jd_text: normalized,
    responsibilities,
    requirements,
    skills: jdSkills(normalized).slice(0, 15),
  };
}

/** The AI fields of a saved job, derived from its JD. */
export function breakDownJd(job: JobText): JdBreakdown {
  const jd = readable(job.jd_text);
  const { responsibilities, requirements } = sections(jd);
  const skills = jdSkills(`${job.title}\n${jd}`).slice(0, 15);
  const city = recognizeCity(jd);
  const parts = [`「${job.title.trim() || '该岗位'}」${job.company.trim() ? `是${job.company.trim()}` : ''}${city ? `位于${city}` : ''}的招聘岗位`];
  if (responsibilities.length) parts.push(`主要负责${responsibilities.slice(0, 2).map((item) => excerpt(item, 30)).join('；')}`);
  if (requirements.length) parts.push(`要求${requirements.slice(0, 2).map((item) => excerpt(item, 30)).join('；')}`);
  if (skills.length) parts.push(`核心技能关键词：${skills.slice(0, 6).join('、')}`);
  return { city, ai_description: `${parts.join('，')}。`, responsibilities, requirements, skills };
}
