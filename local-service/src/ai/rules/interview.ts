import type { AnswerReview, InterviewReview, JobRecord, ReviewDimension, StoredProfile, TranscriptMessage } from '../../../../contract/records/index.ts';
import { isModelScript, type InterviewerScript, type InterviewJob, type InterviewPace, type RuleInterviewerScript } from '../provider.ts';
import { FLAW_NAMES, judgeAnswer, questionCore, type AnswerJudgement, type QuestionKind } from './answerJudge.ts';
import { entries } from './profile.ts';
import { clamp, clause, excerpt, jdSkills, readable } from './text.ts';

const FOLLOW_UP = '能再具体一点吗？比如当时的背景、你具体负责的部分、采取了哪些做法，以及最后的结果或数据。';
const CLOSING = '好的，感谢你的回答。今天的模拟面试就到这里，你可以点击“结束面试”生成复盘。';
export const AFTER_CLOSING = '本次面试的问题已经问完了，请点击“结束面试”生成复盘。';
const CANDIDATE_TURN = '我的问题就到这里。你有什么想问我的吗？';
/** How many characters of each answer the interviewer keeps to notice a repeated one. */
const HEARD_CHARS = 200;

/** Where a candidate without an answer can start, by the kind of question; never a request for figures. */
const HINTS: Record<QuestionKind, string> = {
  intro: '可以从学历或专业、最近一段工作或实习、你最擅长的一件事这三方面简单说说。',
  story: '可以想想实习、课程设计或工作中类似的一次经历：当时是什么情况、你做了什么、结果怎样，小事也可以。',
  expertise: '即使没有直接用过，也可以说说你对它的理解，或者遇到这类问题你会从哪里入手。',
  motivation: '可以说说这个岗位哪一点吸引你，以及它和你过去的经历有什么联系。',
  plan: '可以分短期和长期，说说你想在哪些方面成长。',
  salary: '可以给出一个大致的区间，再说说依据。',
  general: '可以先说说你的看法，再举一个你经历过的例子。',
};

const jobFacts = (job: JobRecord | null, title: string, company: string) => ({
  role: title || '目标岗位',
  company,
  duties: (job?.responsibilities ?? []).slice(0, 3).map((item) => excerpt(clause(item), 40)),
  skills: (job?.skills?.length ? job.skills : jdSkills(job?.jd_text ?? '')).slice(0, 8),
});

/** Questions on the candidate's own resume: a project, and an internship or a job. */
function resumeQuestions(profile: StoredProfile | null | undefined): string[] {
  const name = (entry: { name: string; content: string }) => entry.name || excerpt(entry.content, 20);
  const project = entries(profile, 'projects', 'project_entries')[0];
  const internship = entries(profile, 'internship', 'internships', 'internship_entries')[0];
  const work = entries(profile, 'work', 'work_entries', 'experience')[0];
  const asked: string[] = [];
  if (project) {
    asked.push(`你的简历里写到了「${name(project)}」${project.role ? `，你在其中担任${project.role}` : ''}。请讲讲这个项目的背景、你具体负责的部分、遇到的最大难点，以及最终结果。`);
  }
  if (internship) {
    asked.push(`简历上有你在「${name(internship)}」的实习经历${internship.role ? `（${internship.role}）` : ''}。实习期间你独立完成过哪件事？请讲讲过程和结果。`);
  } else if (work) {
    asked.push(`你在「${name(work)}」${work.role ? `担任${work.role}` : '工作'}期间，最有代表性的一项工作是什么？你具体做了什么，结果如何？`);
  }
  return asked;
}

export function planInterview({ title, company, job, profile }: InterviewJob): RuleInterviewerScript {
  const about = jobFacts(job, title, company);
  const duties = (job?.responsibilities ?? []).slice(0, 2).map((item) => `这个岗位需要“${excerpt(clause(item), 40)}”。请结合你的经历，讲讲你会怎样做好这件事？`);
  const fromResume = resumeQuestions(profile);
  const plan = [
    `你好，我是今天的面试官，欢迎参加「${about.role}」${company ? `（${company}）` : ''}的模拟面试。请先做一个两三分钟的自我介绍，重点讲讲和这个岗位相关的经历。`,
  ];
  // The job's duties and the resume's own experience take turns, so both are covered early.
  for (let index = 0; index < Math.max(duties.length, fromResume.length); index += 1) {
    if (duties[index]) plan.push(duties[index]);
    if (fromResume[index]) plan.push(fromResume[index]);
  }
  for (const item of (job?.requirements ?? []).slice(0, 2)) {
    plan.push(`岗位要求“${excerpt(clause(item), 40)}”。你在这方面有哪些具体的经历或成果？`);
  }
  // A skill the plan already asks about (in a requirement) is not asked again.
  const asked = plan.join('\n').toLowerCase();
  const skills = (job?.skills ?? []).filter((skill) => !asked.includes(skill.toLowerCase()));
  if (skills.length) {
    const named = skills.slice(0, 2).join(' 和 ');
    plan.push(`请谈谈你在 ${named} 方面的实践：用${skills.length > 1 ? '它们' : '它'}解决过什么问题，遇到过哪些难点？`);
  }
  plan.push('在过去的工作或项目中，你遇到的最大挑战是什么？你是怎样应对的？');
  plan.push(`你为什么想应聘${about.role}这个岗位？未来一到三年有什么职业规划？`);
  plan.push(CANDIDATE_TURN);
  return { plan, index: -1, followedUp: false, done: false, about, heard: [] };
}

/** Praise only for what the answer holds. */
function acknowledge(judgement: AnswerJudgement): string {
  if (judgement.flaw) return '好的。';
  if (judgement.figures.length && judgement.score >= 60) return '好的，数据很具体。';
  if (judgement.structure >= 0.75 && judgement.score >= 60) return '好的，思路很清楚。';
  if (judgement.actions.length && judgement.specifics >= 0.5) return '好的，你本人的做法讲得比较具体。';
  return '好的，谢谢你的回答。';
}

/** What the interviewer asks when an answer needs more; null when it can move on. */
function followUp(judgement: AnswerJudgement, question: string): string | null {
  switch (judgement.flaw) {
    case 'non_answer': return `没关系，换个角度试试：${HINTS[judgement.kind]}如果确实没有相关经历，直接说“下一题”就好。`;
    case 'repeat': return `这和你前面的回答基本相同。我们回到这道题本身：${questionCore(question)}`;
    case 'off_topic': return `我们先回到这个问题本身：${questionCore(question)}`;
    case 'keyword_list': return `你列了“${judgement.quote}”，能再具体一点吗？挑一个你真正用过的，讲讲用在什么场景、解决了什么问题。`;
    case 'buzzwords': return `你提到了“${judgement.buzzwords.slice(0, 3).join('、')}”，能再具体一点吗？你本人做了什么、怎么做的、结果怎样？`;
    case 'thin': return FOLLOW_UP;
    default: return judgement.score < 50 ? FOLLOW_UP : null;
  }
}

const SKIP = /跳过|下一题|下一个问题|换一题|换个问题|pass/i;
const ASKS = /[？?]|请问|想问|想了解|想知道|能否|能不能|是否|会不会|有没有|怎么样|如何|哪些|多少|什么/;
const NOTHING_TO_ASK = /^(?:没有|没|暂时没有|暂时没|没什么|没有什么)(?:了|问题|想问的|要问的)?/;

const asksSomething = (answer: string): boolean => {
  const text = answer.trim();
  return ASKS.test(text) && !(NOTHING_TO_ASK.test(text) && !/[？?]/.test(text));
};

type About = NonNullable<RuleInterviewerScript['about']>;

/** A reply to what the candidate asks at the end: what the job's description says, never invented facts. */
function answerCandidate(answer: string, about: About | undefined): string {
  const replies: string[] = [];
  if (/团队|部门|业务|工作内容|日常|职责|做什么|负责什么|主要做/.test(answer)) {
    replies.push(about?.duties.length ? `从岗位描述看，这个岗位的主要工作是：${about.duties.slice(0, 2).join('；')}。` : '岗位描述里对日常工作写得不多，真实面试中可以请面试官举一个最近的项目来说明。');
  }
  if (/技术栈|技术|工具|框架|语言/.test(answer) && about?.skills.length) {
    replies.push(`岗位描述里提到的技术主要有 ${about.skills.slice(0, 5).join('、')}。`);
  }
  if (/成长|培训|培养|晋升|发展|学习|导师|带教/.test(answer)) {
    replies.push('成长空间通常取决于你能承担多大范围的工作，真实面试中可以追问团队怎样带新人、晋升看哪些标准。');
  }
  if (/流程|下一步|下一轮|结果|反馈|多久|几轮|通知/.test(answer)) {
    replies.push('这次模拟面试结束后，点击“结束面试”就会生成复盘和逐题点评。');
  }
  if (/表现|评价|我怎么样|建议|不足/.test(answer)) {
    replies.push('每道题的得分和点评都会写在复盘里，建议先看分数最低的几道题。');
  }
  if (/加班|强度|薪资|薪酬|福利|待遇|工作时间|出差|远程/.test(answer)) {
    replies.push('这类问题要以公司的正式答复为准，真实面试中可以在 HR 面时了解。');
  }
  if (replies.length === 0) replies.push(`这是模拟面试，具体情况以${about?.company || '公司'}的正式答复为准；真实面试中这是个值得问的问题。`);
  return `好问题。${replies.join('')}`;
}

const pastTime = (pace: InterviewPace): boolean =>
  pace.plannedMinutes !== undefined && pace.elapsedSeconds !== undefined && pace.elapsedSeconds >= pace.plannedMinutes * 60;

/**
 * The interviewer's next message. `answer` is the candidate's newest answer (empty for the
 * opening). Returns the message and the script state after it.
 */
export function interviewerTurn(script: RuleInterviewerScript, answer: string, pace: InterviewPace = {}): { message: string; script: RuleInterviewerScript } {
  if (script.done) {
    return { message: asksSomething(answer) ? `${answerCandidate(answer, script.about)}${AFTER_CLOSING}` : AFTER_CLOSING, script };
  }
  if (script.index < 0) return { message: script.plan[0], script: { ...script, index: 0, followedUp: false } };
  const last = script.plan.length - 1;
  if (script.index === last) {
    const reply = asksSomething(answer) ? answerCandidate(answer, script.about) : '';
    return { message: `${reply}${CLOSING}`, script: { ...script, done: true } };
  }
  const question = script.plan[script.index];
  const heard = script.heard ?? [];
  const judgement = judgeAnswer(question, answer, { jobSkills: script.about?.skills, earlier: heard });
  const next = { ...script, heard: [...heard, answer.trim().slice(0, HEARD_CHARS)] };
  if (pastTime(pace)) {
    return { message: `${acknowledge(judgement)}时间差不多了。${script.plan[last]}`, script: { ...next, index: last, followedUp: false } };
  }
  const more = !script.followedUp && !SKIP.test(answer) ? followUp(judgement, question) : null;
  // A follow-up's answer belongs to the same question: the heard answers keep it apart only when it moves on.
  if (more) return { message: more, script: { ...script, followedUp: true } };
  const moved = script.index + 1;
  const prefix = judgement.flaw === 'non_answer' ? '好的，这道题我们先跳过。' : acknowledge(judgement);
  return { message: `${prefix}${script.plan[moved]}`, script: { ...next, index: moved, followedUp: false } };
}

/** The rule-based interviewer's turn; an interview the model began goes on from the same question. */
export function ruleBasedTurn(script: InterviewerScript, answer: string, pace: InterviewPace = {}): { message: string; script: InterviewerScript } {
  if (!isModelScript(script)) return interviewerTurn(script, answer, pace);
  const plan = planInterview(script.interview);
  const index = Math.min(Math.max(script.questions - 1, -1), plan.plan.length - 1);
  return interviewerTurn({ ...plan, index, followedUp: script.followUps > 0, done: script.done }, answer, pace);
}

// ---- The review -----------------------------------------------------------------------------------

/** An interviewer's message that asks more on the question before, not a new one. */
const FOLLOWS_UP = /能再具体一点|再具体|具体说说|展开(?:说|讲)|补充一下|换个角度|回到(?:这道题|这个问题)/;
/** The interviewer's invitation to the candidate's own questions: what comes back is no answer to judge. */
const INVITES_QUESTIONS = /有什么(?:想|要)?问(?:我|的)|有什么问题(?:想|要)?问|还有什么(?:想|要)?(?:问|了解)/;
/** The interviewer has closed: whatever the candidate says after it is courtesy. */
const CLOSES = /面试(?:就)?到这里|问题已经问完|点击“结束面试”/;

interface AnsweredQuestion {
  question: string;
  answer: string;
}

/** The questions the candidate answered, each with all it said to it (follow-ups included), in order. */
export function answeredQuestions(transcript: TranscriptMessage[]): AnsweredQuestion[] {
  const answered: AnsweredQuestion[] = [];
  let question: string | null = null;
  let current: AnsweredQuestion | null = null;
  let open = false;
  for (const message of transcript) {
    const content = readable(String(message.content ?? '')).trim();
    if (message.role === 'assistant') {
      if (CLOSES.test(content) || INVITES_QUESTIONS.test(content)) {
        question = null;
        current = null;
        open = false;
        if (CLOSES.test(content)) break;
        continue;
      }
      if (current && FOLLOWS_UP.test(content)) continue;
      question = content;
      current = null;
      open = true;
    } else if (message.role === 'user' && content && open && question !== null) {
      if (current) current.answer = `${current.answer}\n${content}`;
      else {
        current = { question, answer: content };
        answered.push(current);
      }
    }
  }
  return answered;
}

const levelOf = (score: number) => (score >= 80 ? '表现优秀' : score >= 65 ? '表现良好' : score >= 50 ? '表现尚可' : '仍需加强');

const mean = (values: number[]) => values.reduce((sum, value) => sum + value, 0) / Math.max(1, values.length);

/** A flawed answer adds nothing to a dimension beyond its own low score. */
const sound = (judgement: AnswerJudgement) => judgement.flaw === null || judgement.flaw === 'thin' || judgement.flaw === 'buzzwords';

const quoteOf = (judgement: AnswerJudgement) => `“${judgement.quote}”`;

const ADVICE: Record<string, string> = {
  non_answer: '没有经历时也先说思路，再讲一个最接近的例子',
  repeat: '每道题单独准备，不要套用同一段回答',
  keyword_list: '把关键词放进完整的句子，讲清用在哪里、结果如何',
  off_topic: '先正面回应问题本身，再展开经历',
  buzzwords: '把概括性的说法换成本人的具体做法和结果',
};

interface DimensionRule {
  title: string;
  /** 0 to 1: how far a sound answer shows this ability. */
  part: (judgement: AnswerJudgement) => number;
  good: (items: Judged[]) => string;
  poor: string;
}

interface Judged {
  number: number;
  question: string;
  judgement: AnswerJudgement;
}

function dimensionRules(jobSkills: string[]): DimensionRule[] {
  const fit = (judgement: AnswerJudgement) => {
    if (!jobSkills.length) return judgement.relevance;
    const hits = jobSkills.filter((skill) => judgement.skills.includes(skill)).length;
    return 0.5 * Math.min(1, hits / 2) + 0.5 * judgement.relevance;
  };
  return [
    { title: '专业能力', part: (j) => j.specifics, good: () => '能讲出具体的方法、工具和数据', poor: '专业内容不够具体' },
    { title: '沟通表达', part: (j) => 0.6 * j.relevance + 0.4 * (j.flaw === 'thin' ? 0 : 1), good: () => '回答切题、表达完整', poor: '回答不够切题或过于简短' },
    { title: '逻辑思维', part: (j) => j.structure, good: () => '回答有清晰的层次', poor: '回答缺少清晰的结构' },
    {
      title: '岗位匹配',
      part: fit,
      good: (items) => {
        const covered = jobSkills.filter((skill) => items.some((item) => sound(item.judgement) && item.judgement.skills.includes(skill)));
        return covered.length ? `结合了岗位要求的 ${covered.slice(0, 4).join('、')}` : '回答与岗位方向相符';
      },
      poor: '与岗位要求的联系不够',
    },
    {
      title: '应变能力',
      part: (j) => 0.6 + 0.4 * j.relevance,
      good: (items) => (items.every((item) => item.judgement.flaw === null) ? '每个问题都给出了实质回应' : '多数问题给出了回应'),
      poor: '有的问题没有给出实质回应',
    },
  ];
}

function dimensionOf(rule: DimensionRule, items: Judged[]): ReviewDimension {
  const values = items.map((item) => {
    const part = sound(item.judgement) ? rule.part(item.judgement) : 0;
    return { item, part, value: 0.5 * item.judgement.score + 50 * part };
  });
  const score = clamp(mean(values.map((entry) => entry.value)));
  // The answer quoted is the one that shows this ability most (or least), not merely the best overall.
  const ordered = [...values].sort((a, b) => a.part - b.part || a.value - b.value || b.item.number - a.item.number);
  if (score >= 60) {
    const best = ordered[ordered.length - 1].item;
    return { title: rule.title, score, analysis: `${rule.good(items)}，例如第 ${best.number} 题${quoteOf(best.judgement)}。` };
  }
  const worst = ordered[0].item;
  const flaw = worst.judgement.flaw ? FLAW_NAMES[worst.judgement.flaw] : `缺少${worst.judgement.missing.slice(0, 2).join('、') || '具体内容'}`;
  return { title: rule.title, score, analysis: `${rule.poor}：第 ${worst.number} 题${quoteOf(worst.judgement)}${flaw}。` };
}

/** What an answer really holds that is worth keeping, in one line quoting it; null when nothing is. */
function highlightOf({ number, judgement }: Judged): string | null {
  // A short answer may still hold a true figure or act; a flawed one holds nothing to keep.
  if (judgement.flaw !== null && judgement.flaw !== 'thin') return null;
  if (judgement.score >= 70) return `第 ${number} 题${judgement.reason}`;
  if (judgement.figures.length) return `第 ${number} 题用数据说明了结果：“${judgement.figures[0]}”`;
  if (judgement.actions.length) return `第 ${number} 题讲到了本人的做法：“${judgement.actions[0]}”`;
  if (judgement.reflections.length) return `第 ${number} 题有反思：“${judgement.reflections[0]}”`;
  return null;
}

function improvementOf({ number, judgement }: Judged): string {
  const advice = judgement.flaw && ADVICE[judgement.flaw] ? ADVICE[judgement.flaw]
    : judgement.relevance < 0.6 ? ADVICE.off_topic
      : judgement.missing.length ? `补充${judgement.missing.slice(0, 3).join('、')}`
        : judgement.specifics < 0.5 ? '补充本人的具体做法和数据' : '再展开讲讲过程和取舍';
  return `第 ${number} 题${judgement.reason}。建议：${advice}`;
}

export function reviewInterview(job: JobRecord | null, transcript: TranscriptMessage[]): { score: number; review: InterviewReview } {
  const answered = answeredQuestions(transcript);
  if (answered.length === 0) {
    return {
      score: 0,
      review: {
        summary: '本次面试没有收到有效回答，暂时无法评估。建议完整回答面试官的问题后再生成复盘。',
        dimensions: [],
        highlights: [],
        improvements: ['按住说话或输入文字，完整回答每一个问题', '先从自我介绍开始，讲清楚与岗位相关的经历'],
        answer_reviews: [],
      },
    };
  }
  const jobSkills = (job?.skills?.length ? job.skills : jdSkills(job?.jd_text ?? '')).slice(0, 12);
  const items: Judged[] = answered.map((entry, index) => ({
    number: index + 1,
    question: questionCore(entry.question),
    judgement: judgeAnswer(entry.question, entry.answer, { jobSkills, earlier: answered.slice(0, index).map((other) => other.answer) }),
  }));
  const score = clamp(mean(items.map((item) => item.judgement.score)));
  const dimensions = dimensionRules(jobSkills).map((rule) => dimensionOf(rule, items));

  const byScore = [...items].sort((a, b) => b.judgement.score - a.judgement.score || a.number - b.number);
  const highlights = byScore.map(highlightOf).filter((line): line is string => line !== null).slice(0, 3);
  const weak = items.filter((item) => item.judgement.score < 70).sort((a, b) => a.judgement.score - b.judgement.score || a.number - b.number);
  const improvements = weak.slice(0, 3).map(improvementOf);
  if (improvements.length === 0) improvements.push('继续保持，针对岗位准备更多有深度的案例');

  const empty = items.filter((item) => item.judgement.flaw === 'non_answer' || item.judgement.flaw === 'repeat').length;
  const weakest = weak[0];
  const summary = `本次模拟面试回答了 ${items.length - empty} 个问题${empty ? `（另有 ${empty} 个问题没有给出实质内容）` : ''}，综合评分 ${score} 分，${levelOf(score)}。${
    weakest ? `最需要改进的是第 ${weakest.number} 题：${weakest.judgement.reason}。` : '每道题都回答得比较充分。'}`;
  const answerReviews: AnswerReview[] = items.map((item) => ({ question: item.question, score: item.judgement.score, reason: item.judgement.reason }));
  return { score, review: { summary, dimensions, highlights, improvements, answer_reviews: answerReviews } };
}
