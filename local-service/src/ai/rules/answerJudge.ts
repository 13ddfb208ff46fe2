// How the rule-based engine judges one answer to one question, the way an interviewer would: does it
// answer what was asked (the question's terms and intent), is it told in order (situation, task,
// action, result — or principle, method, practice, trade-off for a question of expertise), does it hold
// specifics (what was done, by whom, how, figures), and does it reflect. Non-answers, keyword lists,
// answers repeated from another question and off-topic answers are recognised first and kept low.
import { cjkCount, findSkills, readable } from './text.ts';

export type QuestionKind = 'intro' | 'story' | 'expertise' | 'motivation' | 'plan' | 'salary' | 'general';

/** What sets an answer apart before its content is weighed. */
export type AnswerFlaw = 'non_answer' | 'repeat' | 'keyword_list' | 'off_topic' | 'buzzwords' | 'thin';

export interface AnswerJudgement {
  score: number;
  kind: QuestionKind;
  flaw: AnswerFlaw | null;
  /** 0 to 1 each. */
  relevance: number;
  structure: number;
  specifics: number;
  reflection: number;
  /** The parts of the kind's expected order the answer holds, and those it lacks. */
  present: string[];
  missing: string[];
  /** Verbatim pieces of the answer that carry figures, the candidate's own actions, reflection. */
  figures: string[];
  actions: string[];
  reflections: string[];
  /** Skills and tools the answer names (from the known skill words). */
  skills: string[];
  /** Vague words the answer leans on. */
  buzzwords: string[];
  /** The earlier answer (its index among the earlier ones) this one repeats. */
  repeats: number | null;
  /** A verbatim piece of the answer that the verdict rests on, and the verdict in one line quoting it. */
  quote: string;
  reason: string;
}

export interface JudgeOptions {
  /** The skills of the job the answer is for (its relevance to the job). */
  jobSkills?: readonly string[];
  /** Earlier answers of the same sitting: an answer that repeats one of them did not answer this question. */
  earlier?: readonly string[];
}

// ---- Reading the question ------------------------------------------------------------------------

const INTRO = /自我介绍|介绍一下(?:你)?自己|介绍下(?:你)?自己|简单介绍(?:一下)?你/;
const SALARY = /薪资|薪酬|期望工资|待遇|期望.{0,4}薪/;
const MOTIVATION = /为什么.{0,24}(?:选择|加入|应聘|投递|想来|离职|跳槽|转行|想做|对.{0,10}感兴趣)|离职原因|求职动机|吸引你|看中.{0,8}(?:公司|岗位)|为什么是你|为什么.{0,6}(?:我们|贵)/;
const PLAN = /规划|未来.{0,6}(?:年|计划|打算)|[三五3５5]\s*年(?:后|内|规划)|职业目标|发展方向/;
// A question about how something works asks for expertise, even inside a project; "how did you handle
// it" after a story asks for the story.
const EXPERTISE = /原理|机制|区别|异同|如何实现|怎么实现|实现方式|如何保证|怎么保证|如何设计|怎么设计|如何排查|怎么排查|如何定位|怎么定位|如何评估|怎么评估|如何衡量|怎么衡量|有哪些.{0,6}(?:方法|方式|指标|策略|场景|手段)|什么是|优缺点|适用场景|流程是|步骤|你会(?:怎么|如何|怎样)|如果.{1,40}(?:怎么|如何|怎样)/;
const STORY = /经历|项目|案例|做过|负责过|参与过|主导过|遇到过|遇到的|一次|曾经|举例|举个例子|例子|介绍一个|讲一个|说一个|冲突|分歧|压力|困难|挑战|失败|缺点|不足|短板|合作|带领|说服|推动|成就|印象最深|最大的/;
const HOW = /如何|怎么|怎样/;

export function questionKind(question: string): QuestionKind {
  if (INTRO.test(question)) return 'intro';
  if (SALARY.test(question)) return 'salary';
  if (MOTIVATION.test(question)) return 'motivation';
  if (PLAN.test(question)) return 'plan';
  if (EXPERTISE.test(question)) return 'expertise';
  if (STORY.test(question)) return 'story';
  if (findSkills(question).length || HOW.test(question)) return 'expertise';
  return 'general';
}

/**
 * Themes a question may ask a story about; an answer on another theme has not answered it. A soft
 * theme (a difficulty, an achievement) is part of almost any story and only weighs.
 */
const THEMES: Array<{ asked: RegExp; answered: RegExp; soft?: boolean }> = [
  { asked: /冲突|分歧|意见不|不一致|争执|矛盾|说服|质疑|反对|不认同/, answered: /冲突|分歧|意见|不一致|争|说服|矛盾|沟通|协调|对齐|妥协|共识|反对|不同看法|坚持|质疑|不认同|解释|证明/ },
  { asked: /失败|失误|犯错|错误|教训/, answered: /失败|失误|错|问题|教训|反思|没有达到|没达到|不理想|事故|故障|损失|延期/ },
  { asked: /缺点|不足|短板|弱点/, answered: /缺点|不足|短板|弱点|不够|欠缺|不擅长|改进|提升|弥补|容易/ },
  { soft: true, asked: /压力|困难|挑战|难点|棘手|紧急/, answered: /压力|困难|挑战|难|紧急|瓶颈|来不及|赶|风险|突发|卡住|复杂|问题|超时|慢|故障|报错|异常|不稳定|崩溃|积压|告警|投诉|竞争|延迟|失败|不够|紧张|缺少|混乱|经常|频繁|偶发|只能|失效|重复|人工|错误|丢失|遗漏|下降|流失|bug|Bug|BUG/ },
  { asked: /合作|协作|团队|配合|跨部门/, answered: /团队|合作|协作|配合|同事|成员|分工|跨部门|一起|沟通|对接/ },
  { asked: /带领|带团队|管理|领导/, answered: /带领|带|团队|成员|分工|管理|培养|组织|推动|协调/ },
  { asked: /学习|自学|新技术|快速上手|学会/, answered: /学|看文档|课程|书|源码|请教|实践|上手|掌握|笔记|demo|Demo|试验/ },
  { soft: true, asked: /成就|骄傲|最有价值|印象最深/, answered: /成就|认可|成果|结果|提升|获得|完成|上线|第一|最/ },
];

// Words of a question that say how to answer, not what about.
const QUESTION_NOISE = /请|你|您|讲|说|一个|真实|处理|深度|参与|负责过|负责|主导|项目|困难|解决|难点|做法|方法|效果|如果|突然|能否|可以|能不能|谈谈|谈一谈|讲讲|讲一讲|说说|说一说|聊聊|介绍一下|介绍|简单|一下|具体|详细|举例|举个例子|例子|结合|你的|你在|你是|你有|你会|你对|你认为|你觉得|你们|我们|如何|怎么样|怎样|怎么|什么|哪些|哪个|哪一|为什么|是否|有没有|多少|方面|经历|经验|过程|情况|时候|当时|最后|结果|问题|这个|那个|一个|一次|曾经|做过|遇到|有哪|的|了|吗|呢|吧|和|与|及|或|在|是|有|对|把|被|从|给|让|过|中|里|上|下/g;

/** Words by which a question or an answer shows its field. */
const FIELDS = {
  engineering: /接口|服务|数据库|缓存|索引|并发|线程|消息|队列|部署|代码|重构|幂等|回调|链路|架构|模块|组件|框架|内存|日志|压测|事务|锁|分布式|微服务|前端|后端|页面|渲染|打包|首屏|加载|性能|API|Redis|Kafka|MySQL|JVM|React|Vue|Java|HashMap/gi,
  product: /产品|功能|需求|用户|体验|调研|访谈|原型|迭代|版本|优先级|决策|竞品|痛点|反馈|转化|留存|增长|运营|活动|PRD|MVP/g,
  data: /数据|指标|口径|报表|看板|漏斗|归因|统计|样本|显著|实验|SQL|Python|Tableau|同比|环比|分布|留存|转化/g,
} as const;
type Field = keyof typeof FIELDS;

const fieldCounts = (text: string) =>
  (Object.keys(FIELDS) as Field[]).map((field) => ({ field, count: new Set(text.match(FIELDS[field]) ?? []).size }));

/**
 * The field a text is in: for a question, the one it names at least twice and more than any other; for an
 * answer, `asked` when that field holds a fair share of its field words, else the field it mostly uses.
 */
function fieldOf(text: string, asked?: Field): Field | null {
  const counts = fieldCounts(text).sort((a, b) => b.count - a.count);
  if (asked === undefined) return counts[0].count >= 2 && counts[0].count > counts[1].count ? counts[0].field : null;
  const total = counts.reduce((sum, entry) => sum + entry.count, 0);
  const share = (counts.find((entry) => entry.field === asked)?.count ?? 0) / Math.max(1, total);
  return total < 4 || share >= 0.2 ? asked : counts[0].field;
}

const CJK_RUN = /[\u3400-\u9fff]+/g;

function bigrams(text: string): Set<string> {
  const grams = new Set<string>();
  for (const run of text.match(CJK_RUN) ?? []) {
    for (let index = 0; index + 1 < run.length; index += 1) grams.add(run.slice(index, index + 2));
  }
  return grams;
}

const COURTESY = /^(?:好的|好|嗯|谢谢|感谢|没关系|明白|了解|不错|很好|你好|您好|欢迎|这和你前面的回答)/;

/** The question without the greetings and acknowledgements before it ("好的，数据很具体。请谈谈…" → "请谈谈…"). */
export function questionCore(message: string): string {
  const sentences = message.split(/(?<=[。！？!?])/).map((sentence) => sentence.trim()).filter(Boolean);
  const first = sentences.findIndex((sentence) => !COURTESY.test(sentence));
  return first < 0 ? message.trim() : sentences.slice(first).join('');
}

const latinTerms = (text: string): string[] =>
  [...new Set((text.match(/[A-Za-z][A-Za-z0-9+#.\-/]*[A-Za-z0-9+#]|[A-Za-z]{2,}/g) ?? []).map((term) => term.toLowerCase()))]
    .filter((term) => term.length >= 2);

// ---- Reading the answer --------------------------------------------------------------------------

const PUNCTUATION = /[\s\p{P}\p{S}]+/gu;
const FILLERS = /嗯+|呃+|额+|啊+|哦+|唔+|emm+|em+|hmm+|这个|那个|就是|然后|好的|好吧|谢谢|抱歉|不好意思|对不起|面试官|您好|你好|我|吧|呢|啦|哈|的|了|吗|呀|哎|诶|其实|感觉|可能|应该|大概|好像|也|都|吧/gi;
const DENIALS = /不知道|不清楚|不太清楚|不了解|不太了解|不懂|不会|不太会|没做过|没有做过|没接触过|没有接触过|没用过|没有用过|没遇到过|没有遇到过|没经历过|没有经历过|没有经验|没经验|不记得|记不清|记不太清|忘了|忘记|想不起来|还行|还可以|一般般|一般|没想过|没有想过|说不好|不好说|不确定|跳过|下一题|下一个|换一题|pass|skip|i?do(?:n|no)tknow|noidea|notsure|nothing|没什么|没有什么|没有|没|无|暂无|随便|都行|看情况|不方便说|不想说/gi;

/** Letters and digits an answer holds: CJK characters one each, Latin words two each. */
export function substance(text: string): number {
  const cjk = cjkCount(text);
  const words = text.match(/[A-Za-z]+|\d+(?:\.\d+)?/g)?.length ?? 0;
  return cjk + words * 2;
}

/** Says nothing: only denials ("不知道", "没做过", "还行"), fillers and courtesies. */
export function isNonAnswer(text: string): boolean {
  const flat = text.replace(PUNCTUATION, '');
  if (!flat) return true;
  const denied = DENIALS.test(flat);
  DENIALS.lastIndex = 0;
  const rest = flat.replace(DENIALS, '').replace(FILLERS, '');
  return rest.length === 0 || (denied && substance(rest) <= 8);
}

const SEPARATORS = /[、，,;；/|｜\n。！？!?]+/;
const SENTENCE_WORDS = /我|我们|是|了|在|把|让|通过|因为|所以|如果|会|能|可以|用|做|进行|负责|参与|完成|使|将|对|从|给|后|时|就|也|都|被|并|再|先|要/;

/** Terms without sentences: many short pieces and at most a framing phrase. */
export function isKeywordList(text: string): boolean {
  // Blanks part terms ("Redis Kafka MySQL") but also sit around Latin words inside sentences.
  const pieces = text.split(SEPARATORS)
    .flatMap((piece) => (SENTENCE_WORDS.test(piece) ? [piece] : piece.split(/\s+/)))
    .map((piece) => piece.replace(/[.：:]+$/u, '').trim())
    .filter(Boolean);
  if (pieces.length < 4) return false;
  const sentences = pieces.filter((piece) => substance(piece) >= 12 || (substance(piece) >= 5 && SENTENCE_WORDS.test(piece)));
  return sentences.length <= Math.max(1, Math.floor(pieces.length / 6));
}

const cues = (source: string) => new RegExp(source);

// The parts of an answer, by what marks them in Chinese answers.
const PART_CUES = {
  situation: cues('当时|那时|背景|之前|以前|原来|原先|有一次|有次|去年|前年|今年|期间|那次|那个项目|这个项目|项目中|入职|实习(?:时|期间|的时候)|在[^，。]{1,14}(?:公司|团队|部门|项目|实习|学校|比赛|系统|平台|业务)|在[^，。]{1,12}(?:中|里|时|期间)|上家|上一家|大[一二三四]|研[一二三]'),
  task: cues('目标|任务|需要|要求|负责|职责|角色|指标|希望|deadline|截止|要在'),
  action: cues('我(?:们)?[^，。；！？]{0,8}?(?:先|首先|然后|接着|把|将|用|写|做了|搭|改|加|拆|算|跑|拉|查|找|画|约|主导|设计|实现|推动|搭建|编写|写了|开发|分析|梳理|拆解|协调|组织|沟通|调研|引入|改造|重构|优化|排查|定位|制定|建立|跟进|推进|说服|带领|提出|整理|对接|验证|监控|访谈|统计|建模|对比|加了|改成|换成|决定)|首先|其次|接着|第一步|第二步|通过|采用|利用|引入'),
  result: cues('结果|最终|最后|上线后|效果|提升|提高|降低|减少|缩短|增长|增加|节省|达到|达成|完成了|实现了|转化|留存|好评|认可|获得|解决了|避免了|减轻|缓解|稳定|[从由][^，。]{1,14}(?:降|提|缩|增|减)[^，。]{0,3}到'),
  reflection: cues('反思|学到|学会|收获|教训|意识到|体会|下次|如果重来|再来一次|复盘|沉淀|经验是|后来我|认识到|明白了|总结下来|改进'),
  principle: cues('原理|机制|本质|是指|指的是|就是|也就是|即|核心是|核心在于|底层|基于|依赖|因为|由于|原因|所以|导致|取决于|本身'),
  method: cues('首先|其次|然后|第一|第二|步骤|方案|方法|做法|可以|采用|使用|通过|配置|设置|结合|拆分|建立|引入|先.{1,20}再'),
  practice: cues('项目中|项目里|实际|线上|生产|业务中|实践|我们(?:团队|项目|当时|之前)?|我在|之前|曾经|当时'),
  tradeoff: cues('但是|但|不过|缺点|代价|注意|权衡|风险|适用|不适合|取舍|相比|对比|前提|局限|边界|否则|反而|坑'),
  identity: cues('我(?:叫|是)|毕业|本科|硕士|研究生|博士|专业|学历|应届|(?<!\\d)\\d+\\s*年|[一二三四五六七八九十两]年'),
  experience: cues('工作|实习|负责|参与|项目|担任|在[^，。]{1,14}(?:公司|团队|部门)|做过|从事'),
  fit: cues('岗位|职位|匹配|适合|希望|想要|期待|兴趣|热爱|方向|贵公司|贵司|你们|这份工作|胜任'),
  reason: cues('因为|原因|看重|认可|吸引|喜欢|希望|兴趣|契合|相信|想要|热爱'),
  company: cues('公司|贵司|团队|业务|产品|行业|平台|岗位|用户|市场'),
  horizon: cues('短期|中期|长期|第一年|前三个月|未来|阶段|(?<!\\d)\\d+\\s*(?:年|个月)|[一二三两五半]\\s*年|[一二三两六]\\s*个月'),
  goal: cues('成为|目标|计划|打算|深入|专家|骨干|带团队|独立负责|提升|掌握'),
  range: cues('(?<!\\d)\\d+\\s*(?:[kKwW]|千|万|元|块)|(?<!\\d)\\d+\\s*[-~到至]\\s*\\d'),
  basis: cues('行情|市场|目前|现在|当前|经验|能力|依据|参考|水平|了解到'),
  flexibility: cues('可以|沟通|商量|弹性|看重|更关注|更在意|接受|灵活|综合'),
} as const;

type Part = keyof typeof PART_CUES;

const PART_NAMES: Record<Part, string> = {
  situation: '背景', task: '任务', action: '做法', result: '结果', reflection: '反思',
  principle: '原理', method: '方法', practice: '实践经历', tradeoff: '取舍与注意点',
  identity: '基本情况', experience: '经历', fit: '与岗位的关系', reason: '理由', company: '对公司和岗位的了解',
  horizon: '时间阶段', goal: '目标', range: '期望区间', basis: '依据', flexibility: '弹性',
};

/** Parts an answer may leave implicit count half. */
const MINOR = new Set<Part>(['task', 'tradeoff', 'flexibility']);

const EXPECTED: Record<QuestionKind, Part[]> = {
  story: ['situation', 'task', 'action', 'result'],
  expertise: ['principle', 'method', 'practice', 'tradeoff'],
  intro: ['identity', 'experience', 'result', 'fit'],
  motivation: ['reason', 'company', 'experience', 'fit'],
  plan: ['horizon', 'goal', 'action', 'fit'],
  salary: ['range', 'basis', 'flexibility'],
  general: ['reason', 'method', 'situation', 'result'],
};

/** Parts that show the answer takes up what this kind of question asks (its intent). */
const INTENT: Record<QuestionKind, Part[]> = {
  story: ['situation', 'action', 'result'],
  expertise: ['principle', 'method', 'practice'],
  intro: ['identity', 'experience'],
  motivation: ['reason', 'company', 'fit'],
  plan: ['horizon', 'goal'],
  salary: ['range', 'basis'],
  general: ['reason', 'method', 'action', 'result'],
};

const UNIT = '%|％|倍|万|千|百|亿|[kKwW](?![A-Za-z])|ms|毫秒|秒|分钟|小时|天|周|个月|月|年|人|个|次|条|家|名|行|元|块|QPS|TPS|qps|tps|GB|MB|TB|G|M|台|页|项|单|笔|位|分|倍|级|场|篇|款|套|万人|PV|UV|DAU|MAU';
// A quantity: a number with its unit, a bare number of two digits or more, or a Chinese ratio ("四成").
// Digits inside names (P99, K8s, Vue3) are no figures, nor are years and months.
const FIGURE = new RegExp(`(?<![A-Za-z0-9.])\\d+(?:\\.\\d+)?\\s*(?:${UNIT})?(?![A-Za-z0-9])|[一二三四五六七八九十两半]+\\s*(?:成|倍|个百分点)|翻了?[一二三两]?番|百分之[一二三四五六七八九十百]+`, 'g');
const HAS_FIGURE = new RegExp(FIGURE.source);
const DATE_LIKE = /^(?:19|20)\d{2}\s*年?$|^\d{1,2}\s*[月日号]$/;
const isFigure = (figure: string) => !DATE_LIKE.test(figure) && (/\D/.test(figure.replace(/\s|\./g, '')) || figure.replace(/\D/g, '').length >= 2);

const ACTION = new RegExp(PART_CUES.action.source, 'g');
const OWN_VERBS = /主导|设计|实现|推动|搭建|编写|写了|分析|梳理|拆解|协调|组织|沟通|调研|引入|改造|重构|优化|排查|定位|制定|建立|跟进|推进|说服|带领|提出|整理|对接|验证|监控|访谈|统计|建模|对比|上线|落地|压测|灰度|埋点/g;
const METHOD_WORDS = /方案|工具|模型|指标|框架|流程|机制|脚本|看板|埋点|灰度|压测|监控|索引|队列|锁|事务|分片|降级|限流|熔断|重试|幂等|漏斗|留存|转化率|归因|回归|抽样|假设检验|对照组|实验组|用户画像|原型|PRD|需求文档|排期|里程碑|优先级|复盘|SQL|接口|组件|架构|算法/g;
/** Skill words that name a field, not a method or tool one used. */
const GENERIC_SKILLS = new Set(['前端', '后端', '全栈', '测试', '运维', '运营', '增长', '品牌', '销售', '算法', '数据分析', '产品设计', '需求分析',
  '项目管理', '沟通能力', '团队协作', '团队管理', '抗压能力', '学习能力', '逻辑思维', '执行力', '英语', '市场营销', '用户运营', '内容运营', '活动运营', '新媒体']);
const HEDGES = /一些|很多|等等|之类|一定的|比较好|还不错|挺好|各方面|很多方面|各种|相关的/;
const BUZZWORDS = /很多|等等|之类|一定的|不少|比较好|还不错|挺好|赋能|闭环|抓手|打通|底层逻辑|颗粒度|全链路|极致|最佳实践|降本增效|方法论|生态|心智|拉通|对齐|组合拳|顶层设计|协同|高效|优秀|积极|认真|负责任|努力|热情|上进|踏实|学习能力强|抗压能力|沟通能力|团队精神|执行力|主观能动性|综合能力|各方面|很多方面|一些|相关工作|各种/g;

/** The text's clauses, verbatim; a clause too short to stand alone ("首先") is joined to the next one. */
function clauses(text: string): string[] {
  const pieces = text.split(/([，。；！？,;!?\n]+)/);
  const result: string[] = [];
  // The pending clause is kept as parts with its letter count, so a long run of short pieces is read once.
  let pending: string[] = [];
  let held = 0;
  for (let index = 0; index < pieces.length; index += 2) {
    const separator = pieces[index + 1] ?? '';
    pending.push(pieces[index]);
    held += substance(pieces[index]);
    if (held < 5 && index + 2 < pieces.length && !/[。！？!?\n]/.test(separator)) {
      pending.push(separator);
      continue;
    }
    const piece = pending.join('').trim();
    pending = [];
    held = 0;
    if (piece) result.push(piece);
  }
  return result;
}

/** A verbatim piece of a clause, at most 30 characters from its start. */
const cut30 = (clause: string | null): string | null => (clause === null ? null : clause.slice(0, 30).trim());

/** A verbatim piece of the text around what `test` finds: its clause, cut to at most 30 characters. */
function pieceWith(text: string, test: RegExp): string | null {
  for (const clause of clauses(text)) {
    test.lastIndex = 0;
    const found = test.exec(clause);
    test.lastIndex = 0;
    if (!found) continue;
    if (clause.length <= 30) return clause;
    const start = Math.max(0, Math.min(found.index - 10, clause.length - 30));
    return clause.slice(start, start + 30).trim();
  }
  return null;
}

/** The answer's first clause, cut at a separator when it runs past 30 characters. */
const opening = (text: string): string => {
  // An answer that went on after "不知道" is quoted from where it went on.
  const pieces = clauses(text);
  const first = pieces.find((piece) => !isNonAnswer(piece)) ?? pieces[0] ?? text.trim();
  if (first.length <= 30) return first;
  const cut = first.slice(0, 30);
  const boundary = Math.max(cut.lastIndexOf('、'), cut.lastIndexOf(' '), cut.lastIndexOf('/'));
  return (boundary >= 8 ? cut.slice(0, boundary) : cut).trim();
};

const unique = <T,>(items: T[]): T[] => [...new Set(items)];

function similarity(a: string, b: string): number {
  const left = bigrams(a.replace(PUNCTUATION, ''));
  const right = bigrams(b.replace(PUNCTUATION, ''));
  if (left.size === 0 || right.size === 0) return a.replace(PUNCTUATION, '') === b.replace(PUNCTUATION, '') ? 1 : 0;
  let shared = 0;
  for (const gram of left) if (right.has(gram)) shared += 1;
  return (2 * shared) / (left.size + right.size);
}

/**
 * The candidate's own act: "我" (perhaps where, perhaps an adverb) right before the verb. "我觉得性能优化…"
 * is an opinion about a task, not an act.
 */
const OWN_ACT = new RegExp(`我(?:们)?(?:在[^，。；！？]{1,12})?(?:先|又|再|还|也|就|都|主动|亲自|一起|随后|然后|最后|首先|当时|马上|立刻|又去)?(?:${OWN_VERBS.source})`);

/** A clause that starts with the act, its subject left out as Chinese often does ("主导了迁移"). */
const DROPPED_SUBJECT_ACT = new RegExp(`^(?:先|又|再|并|还|然后|随后|后来|同时|最后)?(?:${OWN_VERBS.source})`);

const CONCRETE = new RegExp(`${HAS_FIGURE.source}|[A-Za-z]{2,}|[\u4e00-\u9fff]{2,12}(?:大学|学院|公司|集团|科技|银行|医院)|本科|硕士|博士|专业|${OWN_VERBS.source}|${METHOD_WORDS.source}|“[^”]{1,20}”|「[^」]{1,20}」|"[^"]{1,20}"`);

/** The share of the answer's clauses that hold something concrete: a figure, a named tool, a method, an act. */
function concreteShare(text: string, skills: string[]): number {
  const pieces = clauses(text);
  if (pieces.length === 0) return 0;
  const named = skills.filter((skill) => !GENERIC_SKILLS.has(skill)).map((skill) => skill.toLowerCase());
  return pieces.filter((piece) => CONCRETE.test(piece) || named.some((skill) => piece.toLowerCase().includes(skill))).length / pieces.length;
}

// ---- Judging ------------------------------------------------------------------------------------

/** How many of the latest earlier answers an answer is compared with. */
const EARLIER_LIMIT = 40;

const clamp01 = (value: number) => Math.min(1, Math.max(0, value));

function relevanceOf(kind: QuestionKind, question: string, answer: string, present: Set<Part>, jobSkills: readonly string[]): { relevance: number; focus: string } {
  const core = questionCore(question);
  // A field ("后端", "数据分析") frames the question; a tool or method it names is its subject.
  const askedSkills = findSkills(core).filter((skill) => !GENERIC_SKILLS.has(skill));
  const answerSkills = new Set(findSkills(answer));
  const askedLatin = latinTerms(core).filter((term) => !askedSkills.some((skill) => skill.toLowerCase() === term));
  const lowerAnswer = answer.toLowerCase();
  const grams = bigrams(core.replace(QUESTION_NOISE, ' '));
  const answerGrams = bigrams(answer);
  let gramHits = 0;
  for (const gram of grams) if (answerGrams.has(gram)) gramHits += 1;
  // A few shared words show the subject is taken up; a skill the question names must be named back.
  const wordHits = gramHits + askedLatin.filter((term) => lowerAnswer.includes(term)).length;
  const wordShare = Math.min(1, wordHits / 3);
  const skillHits = askedSkills.filter((skill) => answerSkills.has(skill)).length;
  const lexical = askedSkills.length ? 0.5 * (skillHits / askedSkills.length) + 0.5 * wordShare : wordShare;
  const intent = INTENT[kind].filter((part) => present.has(part)).length / INTENT[kind].length;
  // What a question quotes (a duty, a requirement) is its subject; the theme is in how it asks.
  const asking = core.replace(/“[^”]*”|「[^」]*」|"[^"]*"/g, ' ');
  const themes = THEMES.filter((theme) => theme.asked.test(asking));
  const theme = themes.length ? asking.match(themes[0].asked)?.[0] ?? '' : '';
  const missed = themes.filter((item) => !item.answered.test(answer));
  const themed = missed.length === 0 ? 1 : missed.every((item) => item.soft) ? 0.8 : 0;
  const jobHits = jobSkills.filter((skill) => answerSkills.has(skill)).length;
  const focus = [...askedSkills, ...askedLatin].slice(0, 3).join('、') || theme;

  // Questions about the candidate need their intent met; questions with a subject of their own also
  // need that subject taken up, or the answer, however good, belongs to another question.
  const hasSubject = askedSkills.length > 0 || grams.size + askedLatin.length >= 2;
  const aboutSelf = kind === 'intro' || kind === 'salary' || kind === 'plan' || kind === 'motivation';
  let relevance: number;
  if (aboutSelf) relevance = kind === 'motivation' ? 0.3 * lexical + 0.7 * intent : 0.2 * lexical + 0.8 * intent;
  else relevance = (hasSubject ? 0.5 * lexical + 0.5 * intent : intent) * themed;
  // An answer on motivation says why.
  if (kind === 'motivation' && !present.has('reason')) relevance *= 0.5;
  if (jobHits && relevance < 0.9) relevance = Math.min(0.9, relevance + 0.05 * Math.min(2, jobHits));
  // Told in the words of another field than the question's (for a question about oneself, the job's):
  // an answer prepared for something else.
  const askedField = fieldOf(asking) ?? (kind === 'intro' || kind === 'motivation' ? fieldOf(jobSkills.join(' ')) : null);
  const foreign = askedField !== null && askedField !== fieldOf(answer, askedField);
  // Names the question asks about (a class, a tool, a metric) that the answer never names back.
  const terms = askedLatin.filter((term) => term.length >= 4);
  const unnamed = terms.length > 0 && !terms.some((term) => lowerAnswer.includes(term)) && skillHits === 0;
  const touched = skillHits > 0 || wordHits > 0;
  if (foreign || (!aboutSelf && ((hasSubject && !touched) || unnamed || themed === 0))) relevance = Math.min(relevance, 0.2);
  return { relevance: clamp01(relevance), focus };
}

function specificsOf(kind: QuestionKind, figures: number, actions: number, methods: number): number {
  const f = Math.min(1, figures / 2);
  const a = Math.min(1, actions / 3);
  const m = Math.min(1, methods / 3);
  switch (kind) {
    case 'expertise': return 0.15 * f + 0.25 * a + 0.6 * Math.min(1, methods / 4);
    case 'salary': return 0.7 * Math.min(1, figures) + 0.3 * m;
    case 'motivation':
    case 'plan': return 0.25 * f + 0.4 * a + 0.35 * m;
    default: return 0.4 * f + 0.35 * a + 0.25 * m;
  }
}

/**
 * Where a flawed answer lands, whatever its surface: an answer to another question (or the same answer
 * again) below terms without sentences, both below sentences without substance. Within its band an
 * answer still ranks by what it holds.
 */
function flawedScore(flaw: AnswerFlaw, score: number, content: number, relevance: number, length: number): number {
  const held = Math.min(1, Math.max(0, (content - 24) / 76));
  switch (flaw) {
    case 'non_answer': return Math.min(score, 2 + Math.min(6, length / 4));
    case 'off_topic':
    case 'repeat': return Math.min(score, 8 + 12 * held);
    case 'keyword_list': return 20 + 18 * relevance;
    case 'buzzwords': return Math.min(score, 50);
    case 'thin': return Math.min(score, 40);
  }
}

export function judgeAnswer(question: string, answer: string, options: JudgeOptions = {}): AnswerJudgement {
  const text = readable(answer).trim();
  const kind = questionKind(questionCore(question));
  const expected = EXPECTED[kind];
  const present = new Set<Part>((Object.keys(PART_CUES) as Part[]).filter((part) => PART_CUES[part].test(text)));
  // What one did oneself is experience, said with or without the word.
  if (OWN_ACT.test(text)) present.add('experience');
  const figures = unique((text.match(FIGURE) ?? []).map((figure) => figure.trim()).filter(isFigure));
  // A figure in an answer measures an outcome or a scale: it shows a result.
  if (figures.length) present.add('result');
  const ownActions = unique(text.match(ACTION) ?? []);
  const verbs = unique(text.match(OWN_VERBS) ?? []);
  const skills = findSkills(text);
  const methods = unique([...skills.filter((skill) => !GENERIC_SKILLS.has(skill)), ...latinTerms(text), ...(text.match(METHOD_WORDS) ?? [])]);
  const buzzwords = unique(text.match(BUZZWORDS) ?? []);
  const actionCount = Math.max(ownActions.length, Math.ceil(verbs.length * 0.75));
  const reflectionPieces = present.has('reflection') ? [pieceWith(text, PART_CUES.reflection)].filter((piece): piece is string => !!piece) : [];

  const weight = (part: Part) => (MINOR.has(part) ? 0.5 : 1);
  const shareOf = (parts: Part[]) => parts.filter((part) => present.has(part)).reduce((sum, part) => sum + weight(part), 0)
    / parts.reduce((sum, part) => sum + weight(part), 0);
  // A question of method is answered as well by a worked example from one's own practice.
  const concreteness = concreteShare(text, skills);
  const structure = kind === 'expertise' ? Math.max(shareOf(expected), shareOf(EXPECTED.story)) : shareOf(expected);
  // What the answer names (figures, tools, methods, its own acts) and how much of it is concrete at all.
  // Hedges ("一些", "很多方面", "等等") stand where specifics should be.
  const hedges = text.match(new RegExp(HEDGES.source, 'g'))?.length ?? 0;
  const specifics = (0.5 * specificsOf(kind, figures.length, actionCount, methods.length) + 0.5 * concreteness) / (1 + 0.2 * hedges);
  // "学到了很多" is a reflection in form only: one counts in full when it says what was learnt or changed.
  const reflectionPiece = reflectionPieces[0] ?? '';
  const reflection = reflectionPiece
    ? (substance(reflectionPiece) >= 10 && !HEDGES.test(reflectionPiece) ? 1 : 0.3)
    : kind === 'expertise' && present.has('tradeoff') ? 0.7 : 0;
  const { relevance, focus } = relevanceOf(kind, question, text, present, options.jobSkills ?? []);
  const length = substance(text);
  const depth = Math.min(1, length / 160);

  // Only answers of a like length can be the same answer; an interview holds a few dozen at most.
  const earlier = options.earlier ?? [];
  const from = Math.max(0, earlier.length - EARLIER_LIMIT);
  const alike = (other: string) => Math.min(other.length, text.length) >= 0.6 * Math.max(other.length, text.length);
  const repeated = length >= 12 ? earlier.findIndex((other, index) => index >= from && alike(other) && similarity(other, text) >= 0.8) : -1;

  let flaw: AnswerFlaw | null = null;
  if (isNonAnswer(text)) flaw = 'non_answer';
  else if (repeated >= 0) flaw = 'repeat';
  else if (isKeywordList(text)) flaw = 'keyword_list';
  else if (relevance <= 0.3 && length >= 8) flaw = 'off_topic';
  else if (buzzwords.length >= 3 && specifics < 0.45) flaw = 'buzzwords';
  else if (length < 30 || (length < 60 && specifics < 0.3)) flaw = 'thin';

  // A relevant, readable answer starts from a base; its order, specifics, reflection and depth lift it.
  // Order counts in full only when it carries specifics: "背景…做法…效果不错" is a shape, not an answer.
  const content = 24 + 20 * structure * (0.4 + 0.6 * specifics) + 35 * specifics + 6 * reflection + 15 * depth;
  // Relevance is read from words, so beyond telling off-topic answers apart it only tempers the score.
  let score = content * (0.6 + 0.4 * Math.min(1, relevance / 0.4));
  // Terms without sentences at least name the job's or the question's subject, or they do not.
  const jobShare = Math.min(1, (options.jobSkills ?? []).filter((skill) => skills.includes(skill)).length / 3);
  if (flaw) score = flawedScore(flaw, score, content, Math.max(relevance, jobShare), length);
  score = Math.round(Math.min(100, Math.max(0, score)));

  const missing = expected.filter((part) => !present.has(part) && !(MINOR.has(part) && structure >= 0.6)).map((part) => PART_NAMES[part]);
  // The figure worth quoting is the one that measures a result, if any does.
  const figureClauses = figures.length ? clauses(text).filter((piece) => HAS_FIGURE.test(piece) && isFigure(piece.match(HAS_FIGURE)![0].trim())) : [];
  const figurePiece = cut30(figureClauses.find((piece) => PART_CUES.result.test(piece)) ?? figureClauses[0] ?? null);
  const actionPiece = ownActions.length || verbs.length ? pieceWith(text, OWN_ACT) ?? pieceWith(text, DROPPED_SUBJECT_ACT) : null;
  const quote = (flaw === null ? figurePiece ?? actionPiece : null) ?? opening(text);
  const judgement: AnswerJudgement = {
    score, kind, flaw, relevance, structure, specifics, reflection,
    present: expected.filter((part) => present.has(part)).map((part) => PART_NAMES[part]),
    missing,
    figures: figurePiece ? [figurePiece] : [],
    actions: actionPiece ? [actionPiece] : [],
    reflections: reflectionPieces,
    skills, buzzwords,
    repeats: repeated >= 0 ? repeated : null,
    quote,
    reason: '',
  };
  judgement.reason = reasonOf(judgement, focus);
  return judgement;
}

const quoted = (text: string) => `“${text}”`;

function reasonOf(judgement: AnswerJudgement, focus: string): string {
  const { flaw, quote, missing } = judgement;
  const lacking = missing.length ? `缺少${missing.slice(0, 3).join('、')}` : '';
  switch (flaw) {
    case 'non_answer': return `只回答了${quoted(quote)}，没有给出任何经历、做法或思路`;
    case 'repeat': return `${quoted(quote)}与第 ${(judgement.repeats ?? 0) + 1} 题的回答相同，没有针对这道题作答`;
    case 'keyword_list': return `${quoted(quote)}只罗列了关键词，没有说明在哪里用过、怎么用、结果如何`;
    case 'off_topic': return `${quoted(quote)}没有回应问题${focus ? `中的「${focus}」` : '本身'}，答非所问`;
    case 'buzzwords': return `${quoted(quote)}多是“${judgement.buzzwords.slice(0, 3).join('、')}”一类概括说法，缺少具体做法和结果`;
    case 'thin': return `${quoted(quote)}内容过于简短${lacking ? `，${lacking}` : ''}`;
    default: break;
  }
  const good: string[] = [];
  if (judgement.structure >= 0.75) good.push(judgement.kind === 'expertise' ? '讲清了原理和做法' : '层次完整');
  if (judgement.figures.length) good.push('有量化结果');
  if (judgement.actions.length && judgement.specifics >= 0.5) good.push('本人做法具体');
  if (judgement.reflections.length) good.push('有反思');
  if (judgement.score >= 70) return `${quoted(quote)}${good.join('，') || '回应充分'}${lacking ? `；可再补充${missing.slice(0, 2).join('、')}` : ''}`;
  const but = judgement.relevance < 0.6 ? '与问题的联系不够紧密' : lacking || (judgement.specifics < 0.5 ? '细节还不够具体' : '可以再展开讲讲过程');
  return `${quoted(quote)}回应了问题${good.length ? `，${good.join('，')}` : ''}，但${but}`;
}

export const FLAW_NAMES: Record<AnswerFlaw, string> = {
  non_answer: '没有实质回答', repeat: '与其他题目的回答重复', keyword_list: '只有关键词，没有成句的说明',
  off_topic: '没有回应问题', buzzwords: '多是空泛说法', thin: '内容过于简短',
};

const PART_GUIDES: Record<Part, string> = {
  situation: '当时在什么项目或团队，遇到了什么问题', task: '你要达成的目标和你的角色', action: '你本人做了哪几步、为什么这样做',
  result: '最终结果，尽量用你记得的真实数据', reflection: '学到了什么，下次会怎样做得更好',
  principle: '它是什么、为什么会这样', method: '常见的做法和步骤', practice: '你在项目或练习中怎样用过它', tradeoff: '各做法的代价、适用场景和注意点',
  identity: '学历、专业和相关年限', experience: '最相关的一两段工作、实习或项目经历', fit: '这些经历与岗位的关系',
  reason: '你看重这份工作的哪一点', company: '你对公司业务和岗位职责的了解', horizon: '短期和长期分别想达到的状态', goal: '想深入的方向和能力',
  range: '一个有依据的区间', basis: '你的经验、能力和了解到的行情', flexibility: '更看重的因素和可以商量的部分',
};

export { clauses };

/** The parts an answer of this kind is told in, each with the answer's own clause for it when it has one. */
export function answerOutline(kind: QuestionKind, answer: string): Array<{ name: string; guide: string; own: string | null }> {
  const used = new Set<string>();
  const pieces = clauses(readable(answer));
  const parts: Part[] = kind === 'story' ? [...EXPECTED.story, 'reflection'] : EXPECTED[kind];
  return parts.map((part) => {
    const own = pieces.find((piece) => !used.has(piece) && (PART_CUES[part].test(piece) || (part === 'result' && HAS_FIGURE.test(piece)))) ?? null;
    if (own) used.add(own);
    return { name: PART_NAMES[part], guide: PART_GUIDES[part], own };
  });
}
