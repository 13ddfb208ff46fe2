import type { AnswerAnalysis, ConversationMessage, JobRecord, QuestionRecord, StoredProfile } from '../../../../contract/records/index.ts';
import { entries, experienceEntries, textOf } from './profile.ts';
import { answerOutline, clauses, judgeAnswer, type AnswerFlaw, type AnswerJudgement } from './answerJudge.ts';
import { excerpt, findSkills, jdSkills } from './text.ts';

export interface AnswerContext {
  job: JobRecord | null;
  profile: StoredProfile | null;
}

type Topic = 'intro' | 'project' | 'weakness' | 'motivation' | 'salary' | 'plan' | 'conflict' | 'skill' | 'general';

function topicOf(question: string): Topic {
  if (/自我介绍|介绍一下(你)?自己/.test(question)) return 'intro';
  if (/缺点|不足|短板|失败/.test(question)) return 'weakness';
  if (/为什么.{0,40}(选择|加入|应聘|离职|跳槽)|离职原因|求职动机/.test(question)) return 'motivation';
  if (/薪资|薪酬|期望工资|待遇/.test(question)) return 'salary';
  if (/规划|未来|三年|五年/.test(question)) return 'plan';
  if (/冲突|分歧|压力|困难|挑战/.test(question)) return 'conflict';
  if (/项目|经历|案例|做过/.test(question)) return 'project';
  if (findSkills(question).length) return 'skill';
  return 'general';
}

const jobName = (job: JobRecord | null) => job?.title?.trim() || '目标岗位';

/** Material from the resume to quote in an answer. */
function material(context: AnswerContext) {
  const work = experienceEntries(context.profile);
  const projects = entries(context.profile, 'project_entries', 'projects');
  const education = entries(context.profile, 'education_entries', 'education');
  const skills = context.job?.skills?.length ? context.job.skills : jdSkills(context.job?.jd_text ?? '');
  return { work, projects, education, skills: skills.slice(0, 5), name: textOf(context.profile, 'name') };
}

export function modelAnswer(question: string, context: AnswerContext): string {
  const { work, projects, education, skills, name } = material(context);
  const role = jobName(context.job);
  const skillText = skills.length ? skills.join('、') : '岗位核心能力';
  const project = projects[0] ?? work[0];
  const example = project
    ? `以我在「${project.name || project.role || '过往项目'}」中的经历为例：${excerpt(project.content || '我负责核心模块的规划与落地', 60)}`
    : '选一个与岗位最相关的项目：说明背景、你的职责、关键动作和可量化的结果';
  switch (topicOf(question)) {
    case 'intro':
      return [
        '### 回答结构：我是谁 → 做过什么 → 为什么适合',
        '',
        `1. **基本情况**：${name ? `我叫${name}，` : ''}${education[0] ? `毕业于${education[0].name}，` : ''}目前希望应聘${role}。`,
        `2. **核心经历**：${work[0] ? `在${work[0].name}担任${work[0].role || '核心成员'}，${excerpt(work[0].content || '负责关键业务', 50)}` : example}。`,
        `3. **匹配点**：我在 ${skillText} 方面有实践积累，能很快承担岗位职责。`,
        '4. **收尾**：表达对岗位的兴趣，并引出最想展开的一段经历。',
        '',
        '> 控制在 1～2 分钟，用一两个数字说明成果。',
      ].join('\n');
    case 'weakness':
      return [
        '### 回答思路：真实的不足 + 改进行动 + 当前效果',
        '',
        '1. **选一个不影响岗位核心要求的不足**，例如“过去在公开表达上不够自信”。',
        '2. **说明改进行动**：主动承担分享、复盘录音、向同事请教。',
        '3. **给出改进结果**：例如“最近一次季度汇报得到了负责人的认可”。',
        '',
        `> 避免说与 ${skillText} 直接冲突的缺点。`,
      ].join('\n');
    case 'motivation':
      return [
        '### 回答思路：行业/公司 → 岗位 → 个人发展',
        '',
        `1. **认可方向**：说明你对${context.job?.company?.trim() || '公司'}所在领域的理解和兴趣。`,
        `2. **岗位匹配**：${role}需要 ${skillText}，这正是我积累最多的方向。`,
        '3. **发展契合**：这个岗位能让我在擅长的方向上继续深入，也能带来新的挑战。',
        '',
        '> 谈离职原因时保持积极，不评价前雇主。',
      ].join('\n');
    case 'salary':
      return [
        '### 回答思路：给出有依据的区间，保持弹性',
        '',
        `1. 说明你对${role}市场行情的了解。`,
        `2. 给出一个区间${context.job?.salary ? `（岗位标注：${context.job.salary}）` : ''}，并说明依据：经验、能力和当前薪资。`,
        '3. 表示更看重岗位成长和团队，愿意在整体待遇上沟通。',
      ].join('\n');
    case 'plan':
      return [
        '### 回答思路：短期融入 → 中期成长 → 长期贡献',
        '',
        `1. **前 3 个月**：熟悉业务和团队，独立承担${role}的核心工作。`,
        `2. **1～2 年**：在 ${skillText} 上形成专长，负责更大范围的项目。`,
        '3. **3 年以上**：成为团队骨干，带动他人，为业务创造可衡量的价值。',
      ].join('\n');
    case 'conflict':
      return [
        '### 回答思路（STAR）',
        '',
        '- **情境**：当时面临的困难或分歧是什么，影响有多大。',
        '- **任务**：你需要达成的目标。',
        '- **行动**：你如何沟通、拆解问题、推动解决（重点讲你本人的动作）。',
        '- **结果**：最终结果和数据，以及你的反思。',
        '',
        example,
      ].join('\n');
    default:
      return [
        `### 关于「${excerpt(question, 30)}」的回答思路`,
        '',
        `1. **先给结论**：直接回应问题，说明你对它的理解。`,
        `2. **展开方法**：结合 ${skillText}，讲清楚关键步骤和判断依据。`,
        `3. **举例证明**：${example}。`,
        '4. **总结收尾**：强调结果和可复用的经验，呼应岗位需要。',
      ].join('\n');
  }
}

/** Where an answer stands, in a word an interviewer would use. */
const levelOf = (score: number) =>
  score >= 80 ? '回答质量较高' : score >= 60 ? '回答基本完整' : score >= 40 ? '回答还需要加强' : '回答没有达到要求';

const SUGGESTION_OF_FLAW: Record<Exclude<AnswerFlaw, 'thin'>, string> = {
  non_answer: '即使没有直接经历，也先说出你的理解或思路，再讲一个最接近的例子（课程、实习或个人项目）',
  repeat: '针对这道题本身作答，不要套用其他题目的回答',
  keyword_list: '把关键词放进完整的句子：挑一两个真正用过的，讲清用在什么场景、解决了什么问题、效果如何',
  off_topic: '先正面回应问题问的是什么，再用经历支撑，避免答非所问',
  buzzwords: '少用概括性的说法，换成你本人做过的具体动作、方法和结果',
};

/** An improved version built from the answer's own clauses; what it lacks is left as a slot to fill, never invented. */
function improvedAnswer(judgement: AnswerJudgement, answer: string): string {
  const outline = answerOutline(judgement.kind, answer);
  const unusable = judgement.flaw === 'non_answer' || judgement.flaw === 'off_topic' || judgement.flaw === 'repeat' || judgement.flaw === 'keyword_list';
  const slot = (part: { name: string; guide: string }) => `（补充：${part.guide}）`;
  const lines = unusable
    ? [
        judgement.flaw === 'keyword_list' && judgement.skills.length
          ? `这道题可以挑其中真正用过的 ${judgement.skills.slice(0, 2).join('、')}，按下面的结构用自己的真实经历展开：`
          : '这道题可以按下面的结构，用你自己的真实经历或理解来组织：',
        '',
        ...outline.map((part, index) => `${index + 1}. **${part.name}**：${slot(part)}`),
      ]
    : [
        `**先回应问题**：${clauses(answer)[0] ?? excerpt(answer, 60)}`,
        '',
        ...outline.map((part, index) => `${index + 1}. **${part.name}**：${part.own ?? slot(part)}`),
      ];
  return lines.join('\n');
}

export function analyzeAnswer(question: QuestionRecord, answer: string, job: JobRecord | null): AnswerAnalysis {
  const text = answer.trim();
  const jobSkills = (job?.skills?.length ? job.skills : jdSkills(job?.jd_text ?? '')).slice(0, 8);
  const judgement = judgeAnswer(question.content, text, { jobSkills });
  const { flaw } = judgement;
  const sound = flaw === null || flaw === 'thin';
  const covered = sound ? jobSkills.filter((skill) => judgement.skills.includes(skill)) : [];

  const strengths: string[] = [];
  if (sound && judgement.relevance >= 0.7) strengths.push('直接回应了问题');
  if (sound && judgement.structure >= 0.75) strengths.push(`回答有清晰的层次：讲到了${judgement.present.join('、')}`);
  if (sound && judgement.figures.length) strengths.push('用数字说明了结果，更有说服力');
  if (sound && judgement.actions.length && judgement.specifics >= 0.5) strengths.push(`突出了自己的具体行动：“${judgement.actions[0]}”`);
  if (sound && judgement.reflections.length) strengths.push(`有复盘和反思：“${judgement.reflections[0]}”`);
  if (covered.length) strengths.push(`结合了岗位关键词：${covered.join('、')}`);

  const suggestions: string[] = [];
  if (flaw && flaw !== 'thin') suggestions.push(SUGGESTION_OF_FLAW[flaw]);
  if (flaw === 'thin') suggestions.push('回答偏短，建议补充背景、做法和结果');
  if (flaw !== 'non_answer' && flaw !== 'off_topic' && judgement.missing.length) {
    suggestions.push(judgement.kind === 'story'
      ? `用 STAR 结构补全：${judgement.missing.join('、')}`
      : `补充${judgement.missing.join('、')}，让回答更完整`);
  }
  if (sound && !judgement.figures.length && (judgement.kind === 'story' || judgement.kind === 'intro')) {
    suggestions.push('加入可量化的成果，例如提升比例、完成周期、影响用户数');
  }
  if (sound && judgement.kind === 'story' && !judgement.reflections.length) suggestions.push('最后补一句反思：学到了什么，下次会怎样做');
  const missingSkills = jobSkills.filter((skill) => !judgement.skills.includes(skill)).slice(0, 3);
  if (sound && missingSkills.length) suggestions.push(`可以结合 ${missingSkills.join('、')} 展开，贴近岗位要求`);
  if (suggestions.length === 0) suggestions.push('保持现有结构，面试时注意语速和重点');

  return {
    score: judgement.score,
    summary: `${levelOf(judgement.score)}：${judgement.reason}。`,
    strengths,
    suggestions,
    improved_answer: improvedAnswer(judgement, text),
  };
}

/** A free answer about a job; follow-ups ("继续", "展开") build on the previous answer. */
export function smartAnswer(context: AnswerContext & { question: string; history: ConversationMessage[] }): string {
  const previousQuestion = [...context.history].reverse().find((message) => message.role === 'user');
  const followUp = previousQuestion && /^(继续|再|展开|详细|那|还有|具体|换)/.test(context.question.trim());
  const subject = followUp ? `${previousQuestion.content} —— ${context.question}` : context.question;
  const body = modelAnswer(subject, context);
  const header = followUp
    ? `接着上一轮关于「${excerpt(previousQuestion.content, 20)}」的讨论，补充如下：\n\n`
    : `结合「${jobName(context.job)}」岗位${context.profile ? '和你的简历' : ''}，建议这样回答：\n\n`;
  return `${header}${body}`;
}
