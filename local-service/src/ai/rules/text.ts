// Text helpers of the rule-based analyses.

/** The most text a rule reads (as much as a resume's text may hold); the rest of a longer text is not read. */
export const TEXT_LIMIT = 200_000;

export const readable = (text: string): string => (text.length > TEXT_LIMIT ? text.slice(0, TEXT_LIMIT) : text);

/** Skill words recognised in job descriptions and resumes (matched case-insensitively). */
const SKILL_WORDS = [
  'Java', 'Python', 'Go', 'Golang', 'C++', 'C#', 'JavaScript', 'TypeScript', 'React', 'Vue', 'Angular', 'Node.js',
  'Spring', 'Spring Boot', 'Django', 'Flask', 'MySQL', 'PostgreSQL', 'Redis', 'MongoDB', 'Kafka', 'Elasticsearch',
  'Docker', 'Kubernetes', 'Linux', 'Git', 'SQL', 'Hadoop', 'Spark', 'Flink', 'TensorFlow', 'PyTorch', 'AWS',
  'HTML', 'CSS', 'iOS', 'Android', 'Swift', 'Kotlin', 'Flutter', 'Figma', 'Axure', 'Excel', 'PPT', 'Tableau',
  'Power BI', 'SEO', 'SEM', 'CRM', 'ERP', 'SaaS', 'B端', 'C端', 'AI', 'AIGC', '大模型', 'LLM', '机器学习', '深度学习',
  '算法', '数据结构', '微服务', '分布式', '高并发', '云原生', '前端', '后端', '全栈', '测试', '自动化测试', '运维',
  '产品设计', '需求分析', '原型设计', '用户研究', '用户体验', '交互设计', '视觉设计', '数据分析', '数据挖掘', '数据可视化',
  '项目管理', '敏捷开发', 'Scrum', '增长', '用户增长', '运营', '内容运营', '活动运营', '用户运营', '新媒体', '市场营销',
  '品牌', '商务拓展', '销售', '客户管理', '财务分析', '预算管理', '审计', '招聘', '培训', '绩效管理', '供应链', '采购',
  '沟通能力', '团队协作', '团队管理', '抗压能力', '学习能力', '逻辑思维', '执行力', '英语', '商业分析', '竞品分析',
];

const escape = (text: string) => text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');

const WORD_PATTERNS = SKILL_WORDS.map((word) => ({
  word,
  // Latin words must not match inside longer words ("Go" in "Google").
  pattern: /^[A-Za-z]/.test(word)
    ? new RegExp(`(^|[^A-Za-z])${escape(word)}(?![A-Za-z])`, 'i')
    : new RegExp(escape(word), 'i'),
}));

/** Known skill words found in the text, in dictionary order, without duplicates. */
export function findSkills(text: string): string[] {
  const found = WORD_PATTERNS.filter(({ pattern }) => pattern.test(text)).map(({ word }) => word);
  // Drop a word that is part of a longer found word ("Spring" when "Spring Boot" is there).
  return found.filter((word) => !found.some((other) => other !== word && other.toLowerCase().includes(word.toLowerCase())));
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

export const containsWord = (text: string, word: string): boolean => {
  const entry = WORD_PATTERNS.find((candidate) => candidate.word === word);
  return entry ? entry.pattern.test(text) : text.toLowerCase().includes(word.toLowerCase());
};

/** Rough token estimate: one per CJK character, one per four other characters. */
export function estimateTokens(...texts: string[]): number {
  let tokens = 0;
  for (const text of texts) {
    const cjk = text.match(/[\u3400-\u9fff]/g)?.length ?? 0;
    tokens += cjk + Math.ceil((text.length - cjk) / 4);
  }
  return Math.max(1, tokens);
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
