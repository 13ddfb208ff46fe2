import type { InterviewReview, JobRecord, ReviewDimension, TranscriptMessage } from '../../../../contract/records/index.ts';
import { isModelScript, type InterviewerScript, type InterviewJob, type RuleInterviewerScript } from '../provider.ts';
import { actionMarks, clamp, clause, containsWord, excerpt, hasNumbers, jdSkills, readable, structureMarks } from './text.ts';

const FOLLOW_UP = '能再具体一点吗？比如当时的背景、你具体负责的部分、采取了哪些做法，以及最后的结果或数据。';
const CLOSING = '好的，感谢你的回答。今天的模拟面试就到这里，你可以点击“结束面试”生成复盘。';
export const AFTER_CLOSING = '本次面试的问题已经问完了，请点击“结束面试”生成复盘。';

export function planInterview({ title, company, job }: InterviewJob): RuleInterviewerScript {
  const role = title || '目标岗位';
  const plan = [
    `你好，我是今天的面试官，欢迎参加「${role}」${company ? `（${company}）` : ''}的模拟面试。请先做一个两三分钟的自我介绍，重点讲讲和这个岗位相关的经历。`,
  ];
  for (const item of (job?.responsibilities ?? []).slice(0, 2)) {
    plan.push(`这个岗位需要“${excerpt(clause(item), 40)}”。请结合你的经历，讲讲你会怎样做好这件事？`);
  }
  for (const item of (job?.requirements ?? []).slice(0, 2)) {
    plan.push(`岗位要求“${excerpt(clause(item), 40)}”。你在这方面有哪些具体的经历或成果？`);
  }
  for (const skill of (job?.skills ?? []).slice(0, 2)) {
    plan.push(`请谈谈你在 ${skill} 方面的实践：用它解决过什么问题，遇到过哪些难点？`);
  }
  plan.push('在过去的工作或项目中，你遇到的最大挑战是什么？你是怎样应对的？');
  plan.push(`你为什么想应聘${role}这个岗位？未来一到三年有什么职业规划？`);
  plan.push('我的问题就到这里。你有什么想问我的吗？');
  return { plan, index: -1, followedUp: false, done: false };
}

const isVague = (answer: string): boolean => {
  const text = answer.trim();
  if (text.length < 30) return true;
  return text.length < 80 && !hasNumbers(text) && actionMarks(text) === 0 && structureMarks(text) === 0;
};

const acknowledge = (answer: string): string => {
  if (hasNumbers(answer)) return '好的，数据很具体。';
  if (structureMarks(answer) >= 2) return '好的，思路很清楚。';
  return '好的，谢谢你的回答。';
};

/**
 * The interviewer's next message. `answer` is the candidate's newest answer (empty for the
 * opening). Returns the message and the script state after it.
 */
export function interviewerTurn(script: RuleInterviewerScript, answer: string): { message: string; script: RuleInterviewerScript } {
  if (script.done) return { message: AFTER_CLOSING, script };
  if (script.index < 0) return { message: script.plan[0], script: { ...script, index: 0, followedUp: false } };
  const isClosingQuestion = script.index === script.plan.length - 1;
  if (!isClosingQuestion && !script.followedUp && isVague(answer)) {
    return { message: FOLLOW_UP, script: { ...script, followedUp: true } };
  }
  if (isClosingQuestion) return { message: CLOSING, script: { ...script, done: true } };
  const index = script.index + 1;
  return { message: `${acknowledge(answer)}${script.plan[index]}`, script: { ...script, index, followedUp: false } };
}

/** The rule-based interviewer's turn; an interview the model began goes on from the same question. */
export function ruleBasedTurn(script: InterviewerScript, answer: string): { message: string; script: InterviewerScript } {
  if (!isModelScript(script)) return interviewerTurn(script, answer);
  const plan = planInterview(script.interview);
  const index = Math.min(Math.max(script.questions - 1, -1), plan.plan.length - 1);
  return interviewerTurn({ ...plan, index, followedUp: script.followUps > 0, done: script.done }, answer);
}

/** The words a review checks the answers against: the job's skills, or those found in its JD. */
const jobKeywords = (job: JobRecord | null): string[] => {
  const skills = job?.skills?.length ? job.skills : jdSkills(job?.jd_text ?? '');
  return skills.slice(0, 12);
};

export function reviewInterview(job: JobRecord | null, transcript: TranscriptMessage[]): { score: number; review: InterviewReview } {
  const answers = transcript.filter((message) => message.role === 'user').map((message) => String(message.content ?? '').trim()).filter(Boolean);
  const questions = transcript.filter((message) => message.role === 'assistant').length;
  if (answers.length === 0) {
    return {
      score: 0,
      review: {
        summary: '本次面试没有收到有效回答，暂时无法评估。建议完整回答面试官的问题后再生成复盘。',
        dimensions: [],
        highlights: [],
        improvements: ['按住说话或输入文字，完整回答每一个问题', '先从自我介绍开始，讲清楚与岗位相关的经历'],
      },
    };
  }
  const all = readable(answers.join('\n'));
  const averageLength = all.length / answers.length;
  const keywords = jobKeywords(job);
  const covered = keywords.filter((word) => containsWord(all, word));
  const coverage = keywords.length ? covered.length / keywords.length : 0.5;
  const withNumbers = answers.filter(hasNumbers).length / answers.length;
  const structure = answers.reduce((sum, answer) => sum + Math.min(3, structureMarks(answer)), 0) / answers.length;
  const actions = answers.reduce((sum, answer) => sum + Math.min(4, actionMarks(answer)), 0) / answers.length;
  const responsiveness = questions ? Math.min(1, answers.length / questions) : 1;
  const lengthScore = clamp((Math.min(averageLength, 240) / 240) * 100);

  const dimensions: ReviewDimension[] = [
    {
      title: '专业能力',
      score: clamp(40 + coverage * 35 + actions * 6),
      analysis: covered.length ? `回答中体现了 ${covered.join('、')} 等岗位相关能力。` : '回答中较少体现岗位要求的专业技能。',
    },
    {
      title: '沟通表达',
      score: clamp(35 + lengthScore * 0.55),
      analysis: averageLength < 60 ? '回答偏简短，信息量不足。' : '表达较完整，能把事情讲清楚。',
    },
    {
      title: '逻辑思维',
      score: clamp(45 + structure * 15),
      analysis: structure >= 1 ? '回答有一定的层次和条理。' : '回答缺少清晰的结构，可以用“背景—行动—结果”组织。',
    },
    {
      title: '岗位匹配',
      score: clamp(40 + coverage * 50 + withNumbers * 10),
      analysis: keywords.length ? `岗位关键词覆盖 ${covered.length}/${keywords.length}。` : '岗位信息较少，按回答内容综合评估。',
    },
    {
      title: '应变能力',
      score: clamp(45 + responsiveness * 35 + withNumbers * 20),
      analysis: responsiveness >= 0.8 ? '能够回应面试官的每一个问题。' : '部分问题没有得到回应。',
    },
  ];
  const score = clamp(dimensions.reduce((sum, item) => sum + item.score, 0) / dimensions.length);

  const highlights: string[] = [];
  if (covered.length) highlights.push(`结合了岗位关键技能：${covered.slice(0, 5).join('、')}`);
  if (withNumbers >= 0.3) highlights.push('能用数字和结果说明自己的贡献');
  if (structure >= 1) highlights.push('回答有条理，层次比较清楚');
  if (averageLength >= 100) highlights.push('回答内容充实，细节较多');
  if (highlights.length === 0) highlights.push('完成了面试流程，愿意表达自己的想法');

  const improvements: string[] = [];
  const missing = keywords.filter((word) => !covered.includes(word));
  if (missing.length) improvements.push(`补充与 ${missing.slice(0, 4).join('、')} 相关的经历和成果`);
  if (withNumbers < 0.3) improvements.push('多用具体数据说明结果，例如效率提升、用户增长或成本降低');
  if (structure < 1) improvements.push('用 STAR 结构（情境、任务、行动、结果）组织回答');
  if (averageLength < 80) improvements.push('回答可以更展开一些，讲清楚你本人做了什么');
  if (improvements.length === 0) improvements.push('继续保持，针对岗位准备更多有深度的案例');

  const level = score >= 80 ? '表现优秀' : score >= 65 ? '表现良好' : score >= 50 ? '表现尚可' : '仍需加强';
  const summary = `本次模拟面试共回答 ${answers.length} 个问题，综合评分 ${score} 分，${level}。${
    covered.length ? `回答覆盖了 ${covered.length} 个岗位关键词。` : ''
  }${improvements[0] ? `建议重点改进：${improvements[0]}。` : ''}`;
  return { score, review: { summary, dimensions, highlights, improvements } };
}
