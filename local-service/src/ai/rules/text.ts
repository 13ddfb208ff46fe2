// Text helpers of the rule-based analyses.

/** The most text a rule reads (as much as a resume's text may hold); the rest of a longer text is not read. */
export const TEXT_LIMIT = 200_000;

export const readable = (text: string): string => (text.length > TEXT_LIMIT ? text.slice(0, TEXT_LIMIT) : text);

/** Skill words recognised in job descriptions and resumes (matched case-insensitively). */
const SKILL_WORDS = [
  'Java', 'Python', 'Go', 'C++', 'C#', 'JavaScript', 'TypeScript', 'React', 'Vue', 'Angular', 'Node.js',
  'Spring', 'Spring Boot', 'Spring Cloud', 'MyBatis', 'Dubbo', 'JVM', 'Netty', 'Django', 'Flask', 'SQL', 'MySQL', 'PostgreSQL',
  'Oracle', 'Redis', 'MongoDB', 'Kafka', 'RocketMQ', 'RabbitMQ', '消息队列', 'Elasticsearch', 'Nginx', '分库分表', '缓存',
  '数据库', '多线程', 'Docker', 'Kubernetes', 'Linux', 'Git', 'Hadoop', 'Hive', '大数据', 'Spark', 'Flink', 'Pandas', 'TensorFlow',
  'PyTorch', 'AWS', 'HTML', 'CSS', 'Webpack', 'Vite', 'iOS', 'Android', 'Swift', 'Kotlin', 'Flutter', 'Figma', 'Axure', 'Excel', 'PPT', 'Tableau',
  'Power BI', 'A/B测试', 'SEO', 'SEM', 'CRM', 'ERP', 'SaaS', 'B端', 'C端', 'AI', 'AIGC', '大模型', '机器学习', '深度学习',
  '算法', '数据结构', '微服务', '分布式', '高并发', '云原生', '前端', '后端', '全栈', '测试', '自动化测试', '运维',
  '产品设计', '需求分析', '原型设计', '用户研究', '用户体验', '交互设计', '视觉设计', '数据分析', '数据挖掘', '数据可视化',
  '项目管理', '敏捷开发', 'Scrum', '增长', '用户增长', '运营', '内容运营', '活动运营', '用户运营', '新媒体', '市场营销',
  '品牌', '商务拓展', '销售', '客户管理', '财务分析', '预算管理', '审计', '招聘', '培训', '绩效管理', '供应链', '采购',
  '沟通能力', '团队协作', '团队管理', '抗压能力', '学习能力', '逻辑思维', '执行力', '英语', '商业分析', '竞品分析',
];

/** Other names of a skill: the same thing written another way. */
const ALIASES: Record<string, string[]> = {
  Go: ['Golang'],
  JavaScript: ['JS', 'ES6'],
  TypeScript: ['TS'],
  'Node.js': ['NodeJS', 'Node'],
  'Spring Boot': ['SpringBoot'],
  'Spring Cloud': ['SpringCloud'],
  MyBatis: ['MyBatis-Plus', 'iBatis'],
  JVM: ['Java虚拟机', 'GC调优', '垃圾回收'],
  PostgreSQL: ['Postgres'],
  Kubernetes: ['K8s'],
  消息队列: ['消息中间件', 'MQ'],
  分库分表: ['Sharding-JDBC', 'ShardingSphere', 'MyCat', '水平拆分', '数据分片'],
  多线程: ['并发编程', 'JUC'],
  大模型: ['LLM'],
  'Power BI': ['PowerBI'],
  'A/B测试': ['AB测试', 'A/B 测试', 'AB实验'],
  数据库: ['DB'],
};

/** Skills whose use shows another one (who works with MySQL knows SQL), grouped by domain. */
const SHOWS: Record<string, string[]> = {
  // Back end
  MySQL: ['SQL', '数据库'],
  PostgreSQL: ['SQL', '数据库'],
  Oracle: ['SQL', '数据库'],
  MongoDB: ['数据库'],
  Redis: ['缓存'],
  Kafka: ['消息队列'],
  RocketMQ: ['消息队列'],
  RabbitMQ: ['消息队列'],
  'Spring Boot': ['Spring'],
  'Spring Cloud': ['Spring', '微服务'],
  Dubbo: ['微服务', '分布式'],
  微服务: ['分布式'],
  分库分表: ['数据库', '分布式'],
  JVM: ['Java'],
  Spring: ['Java', '后端'],
  MyBatis: ['Java', '后端'],
  Django: ['Python', '后端'],
  Flask: ['Python', '后端'],
  Kubernetes: ['Docker', '云原生'],
  // Front end
  TypeScript: ['JavaScript'],
  React: ['前端', 'JavaScript'],
  Vue: ['前端', 'JavaScript'],
  Angular: ['前端', 'JavaScript'],
  Webpack: ['前端'],
  Vite: ['前端'],
  // Data
  Hive: ['SQL'],
  Spark: ['大数据'],
  Flink: ['大数据'],
  Hadoop: ['大数据'],
  Pandas: ['Python', '数据分析'],
  Tableau: ['数据可视化'],
  'Power BI': ['数据可视化'],
  'A/B测试': ['数据分析'],
  PyTorch: ['深度学习'],
  TensorFlow: ['深度学习'],
  深度学习: ['机器学习'],
  // Product and process
  Axure: ['原型设计'],
  Figma: ['原型设计'],
  Scrum: ['敏捷开发'],
};

const escape = (text: string) => text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');

// Latin names must not match inside longer names ("Go" in "Google", "TS" in "TSV").
const pattern = (name: string) =>
  /^[A-Za-z]/.test(name)
    ? new RegExp(`(^|[^A-Za-z])${escape(name)}(?![A-Za-z])`, 'i')
    : new RegExp(escape(name), 'i');

const WORD_PATTERNS = SKILL_WORDS.map((word) => ({ word, patterns: [word, ...(ALIASES[word] ?? [])].map(pattern) }));

const says = (text: string, word: string): boolean => {
  const entry = WORD_PATTERNS.find((candidate) => candidate.word === word);
  return entry ? entry.patterns.some((item) => item.test(text)) : text.toLowerCase().includes(word.toLowerCase());
};

/** Known skill words found in the text (under any of their names), in dictionary order, without duplicates. */
export function findSkills(text: string): string[] {
  const found = WORD_PATTERNS.filter(({ patterns }) => patterns.some((item) => item.test(text))).map(({ word }) => word);
  // Drop a word that is part of a longer found word ("Spring" when "Spring Boot" is there, but not "Java" for "JavaScript").
  return found.filter((word) => !found.some((other) => other !== word && pattern(word).test(other)));
}

/** The skills each skill shows, directly or through another one (PyTorch → 深度学习 → 机器学习). */
const SHOWN = new Map(SKILL_WORDS.map((word) => {
  const shown = new Set<string>();
  const pending = [...(SHOWS[word] ?? [])];
  while (pending.length) {
    const next = pending.pop()!;
    if (!shown.has(next)) {
      shown.add(next);
      pending.push(...(SHOWS[next] ?? []));
    }
  }
  return [word, shown];
}));

/**
 * What in the text shows a skill: the skill itself under any of its names, else a skill that implies
 * it (MySQL for SQL); null when nothing does.
 */
export function skillEvidence(text: string, skill: string): string | null {
  if (says(text, skill)) return skill;
  return WORD_PATTERNS.find(({ word, patterns }) =>
    SHOWN.get(word)?.has(skill) && patterns.some((item) => item.test(text)))?.word ?? null;
}

// The people a job works with ("与产品、设计、后端协作", "配合测试同学") are no skills it asks for.
const TEAM = '(?:产品|设计|后端|前端|测试|运营|算法|数据|运维|研发|开发|市场|销售|业务|交互|视觉|技术|客服|UI|UX|QA)';
const PEOPLE = '(?:经理|工程师|师|团队|同学|同事|部门|人员)';
// Gaps and lists are bounded: a match tried at every "和" of a long text must not read to its end.
const GAP = '\\s{0,4}';
const teams = (people: string) =>
  `${TEAM}${people}(?:${GAP}(?:、|，|,|/|和|及|以及|与)${GAP}${TEAM}${people}){0,11}${GAP}等?(?:团队|部门)?`;
const COLLABORATORS = new RegExp(
  `(?:与|和|跟|同)${GAP}${teams(`${PEOPLE}?`)}${GAP}(?:紧密|密切|高效)?(?:协作|合作|配合|沟通|对接|协同|联调)|(?:配合|协同|协助)${GAP}${teams(PEOPLE)}`,
  'g',
);

/** Skills a job description asks for: the known words found outside its lists of collaborators. */
export const jdSkills = (text: string): string[] => findSkills(text.replace(COLLABORATORS, ' '));

/** Whether the text shows the skill, under any of its names or through a skill that implies it. */
export const containsWord = (text: string, word: string): boolean => skillEvidence(text, word) !== null;

/** Rough token estimate: one per CJK character, one per four other characters. */
export function estimateTokens(...texts: string[]): number {
  let tokens = 0;
  for (const text of texts) {
    const cjk = cjkCount(text);
    tokens += cjk + Math.ceil((text.length - cjk) / 4);
  }
  return Math.max(1, tokens);
}

/** CJK characters in the text, counted in place: matching would make a string of each one. */
export function cjkCount(text: string): number {
  let count = 0;
  for (let index = 0; index < text.length; index += 1) {
    const code = text.charCodeAt(index);
    if (code >= 0x3400 && code <= 0x9fff) count += 1;
  }
  return count;
}

export const lines = (text: string): string[] =>
  text
    .replace(/\r\n?/g, '\n')
    .split('\n')
    .map((line) => line.trim())
    .filter(Boolean);

/** Strips list markers such as "1.", "（2）", "-", "•" from the start of a line. */
export const stripMarker = (line: string): string =>
  line.replace(/^(?:[-*•·●▪◆]|\d{1,2}\s*[.、．)）]|[（(]\d{1,2}[)）]|[一二三四五六七八九十]+、)\s*/, '').trim();

export const clamp = (value: number, low = 0, high = 100): number => Math.min(high, Math.max(low, Math.round(value)));

const NUMERALS: Record<string, number> = { 一: 1, 二: 2, 两: 2, 三: 3, 四: 4, 五: 5, 六: 6, 七: 7, 八: 8, 九: 9, 十: 10 };

/** A count written in digits or in Chinese numerals up to ninety-nine ("3", "三", "十二"). */
export function countOf(text: string): number {
  if (/^\d+$/.test(text)) return Number(text);
  const [tens, units] = text.includes('十') ? text.split('十') : ['', text];
  return (text.includes('十') ? (NUMERALS[tens] ?? 1) * 10 : 0) + (NUMERALS[units] ?? 0);
}

const COUNT = '(\\d{1,2}|[一二两三四五六七八九十]{1,3})';
const YEARS = new RegExp(`${COUNT}\\s*(?:[-–—~～至到]\\s*${COUNT}\\s*)?年(?:及?以上)?[^，,。；;\\n]{0,12}?经验|经验[^，,。；;\\n\\d]{0,6}?${COUNT}\\s*年`);

// A text that is only a years option ("3–5年", "10年以上", "1-3年").
const YEARS_OPTION = new RegExp(`^\\s*${COUNT}\\s*(?:[-–—~～至到]\\s*${COUNT}\\s*)?年(?:及?以上|以[内下])?\\s*$`);

/** The fewest years of experience a text states ("3-5年工作经验", "五年以上开发经验", "经验：3年"); null when it states none. */
export function statedYears(text: string): number | null {
  if (/经验不限|不限经验|无经验要求|应届|在校/.test(text)) return 0;
  const found = YEARS.exec(text) ?? YEARS_OPTION.exec(text);
  if (!found) return null;
  if (/年以[内下]/.test(found[0])) return 0;
  return countOf(found[1] ?? found[3]);
}

export const hasNumbers = (text: string): boolean => /\d/.test(text);

const STRUCTURE_WORDS = ['首先', '其次', '然后', '最后', '第一', '第二', '第三', '因为', '所以', '因此', '结果', '总结', '背景', '目标', '行动'];
export const structureMarks = (text: string): number => STRUCTURE_WORDS.filter((word) => text.includes(word)).length;

const ACTION_WORDS = ['负责', '主导', '设计', '实现', '优化', '推动', '搭建', '协调', '完成', '提升', '降低', '分析', '带领', '落地', '上线'];
export const actionMarks = (text: string): number => ACTION_WORDS.filter((word) => text.includes(word)).length;

/**
 * A pattern for a run of these characters at the end of a text. It is tried only where such a run
 * starts, so a long run inside the text is read once, not once for each of its characters.
 */
export const trailing = (characters: string): RegExp => new RegExp(`(?<![${characters}])[${characters}]+$`);

const CLAUSE_END = trailing('\\s；;，,。.、：:！!？?');

/** A clause without the punctuation that ends it in a list ("熟悉 React；" → "熟悉 React"). */
export const clause = (text: string): string => text.replace(CLAUSE_END, '');

/** A short excerpt for quoting a user's text back. */
export const excerpt = (text: string, length = 24): string => {
  const flat = text.replace(/\s+/g, ' ').trim();
  return flat.length > length ? `${flat.slice(0, length)}…` : flat;
};
