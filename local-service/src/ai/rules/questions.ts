import type { JobRecord, QuestionCategory } from '../../../../contract/records/index.ts';
import type { GeneratedQuestion } from '../provider.ts';
import { clause, excerpt, jdSkills } from './text.ts';

const guide = (focus: string, steps: string[]): string =>
  [`**考察点**：${focus}`, '', '**回答思路**：', ...steps.map((step, index) => `${index + 1}. ${step}`)].join('\n');

function predicted(job: JobRecord): GeneratedQuestion[] {
  const role = job.title;
  const list: GeneratedQuestion[] = [];
  for (const item of job.responsibilities ?? []) {
    list.push({
      category: 'predicted',
      importance: 3,
      content: `岗位职责提到“${excerpt(clause(item), 40)}”，请结合你的经历谈谈你会如何开展这项工作？`,
      answer_guide: guide('对岗位核心职责的理解与落地能力', ['复述你对这项职责目标的理解', '讲一段做过的相似工作：背景、行动、结果', '说明入职后的具体计划和衡量指标']),
    });
  }
  for (const item of job.requirements ?? []) {
    list.push({
      category: 'predicted',
      importance: 2,
      content: `岗位要求“${excerpt(clause(item), 40)}”，你有哪些经历可以证明自己符合这一点？`,
      answer_guide: guide('任职要求的匹配度', ['直接说明你满足该要求的程度', '用一到两个具体案例证明', '补充仍在提升的方面和计划']),
    });
  }
  const generic = [
    `如果你入职${role}，前三个月会重点做哪些事情？`,
    `你认为做好${role}最关键的能力是什么？你在这方面的表现如何？`,
    `请介绍一个最能体现你胜任${role}的项目。`,
    `${job.company?.trim() || '我们公司'}的业务你了解多少？你能为团队带来什么？`,
    `在${role}的工作中，你如何衡量自己的工作成果？`,
    `遇到需求频繁变化、时间又很紧的情况，你会如何处理？`,
    `你过去的工作中，有哪一次结果不理想？你从中学到了什么？`,
    `如果与上级对${role}的工作方向有分歧，你会怎么做？`,
    `请讲一次你主动发现问题并推动解决的经历。`,
    `你如何快速熟悉一个新的业务领域？`,
    `${role}需要和哪些角色协作？请举例说明你的协作方式。`,
    `如果让你优化当前岗位的一项工作流程，你会从哪里入手？`,
    `你做过最有挑战的决定是什么？依据是什么？`,
    `请说说你对这个岗位未来一年的理解和期望。`,
    `面对多个高优先级任务时，你如何安排优先级？`,
    `请分享一个你用数据支撑决策的例子。`,
    `你为什么认为自己比其他候选人更适合${role}？`,
    `你如何保证交付质量？请举例。`,
    `如果团队目标没有达成，你会如何复盘？`,
    `请描述你理想中的团队和工作方式。`,
  ];
  generic.forEach((content, index) =>
    list.push({
      category: 'predicted',
      importance: index < 5 ? 2 : 1,
      content,
      answer_guide: guide('岗位情境下的思考方式与实践经验', ['先给出明确观点', '结合真实经历展开', '用结果和反思收尾']),
    }),
  );
  return list;
}

function frequent(job: JobRecord): GeneratedQuestion[] {
  const role = job.title;
  const items: Array<[string, number, string]> = [
    ['请做一个简单的自我介绍。', 3, '表达能力与岗位匹配的第一印象'],
    [`你为什么想应聘${role}这个岗位？`, 3, '求职动机与岗位认知'],
    ['你为什么离开上一家公司？', 2, '稳定性与职业态度'],
    ['你最大的优点和缺点分别是什么？', 2, '自我认知'],
    ['你未来三到五年的职业规划是什么？', 2, '职业规划与稳定性'],
    ['你期望的薪资是多少？依据是什么？', 2, '薪资预期与市场认知'],
    ['你如何看待加班？', 1, '工作态度与边界感'],
    ['请讲一次你和同事产生分歧的经历，你是如何处理的？', 2, '沟通协作'],
    ['你在工作中遇到的最大挑战是什么？', 3, '解决问题的能力'],
    ['你最有成就感的一件事是什么？', 2, '成果与价值观'],
    ['你还有什么问题想问我们吗？', 1, '对岗位的兴趣与准备程度'],
    ['你的上级和同事会如何评价你？', 1, '他人视角的自我认知'],
    ['你平时如何学习和提升自己？', 1, '学习能力'],
    ['如果这次面试没有通过，你会怎么想？', 1, '心态与抗压能力'],
    ['你如何在压力很大的情况下保持效率？', 2, '抗压能力'],
    ['请描述一次你失败的经历以及从中得到的收获。', 2, '复盘与成长'],
    ['你更喜欢独立工作还是团队合作？为什么？', 1, '工作风格'],
    ['你目前还在看哪些机会？', 1, '求职状态'],
    ['什么时候可以到岗？', 1, '到岗安排'],
    ['你认为自己和这个岗位最匹配的三个点是什么？', 3, '岗位匹配度'],
  ];
  return items.map(([content, importance, focus]) => ({
    category: 'frequent',
    importance,
    content,
    answer_guide: guide(focus, ['结论先行，直接回答', '举一个真实的例子支撑', '落回到与岗位的关系']),
  }));
}

function professional(job: JobRecord): GeneratedQuestion[] {
  const skills = job.skills?.length ? job.skills : jdSkills(`${job.title}\n${job.jd_text}`);
  const list: GeneratedQuestion[] = [];
  for (const skill of skills) {
    list.push(
      {
        category: 'professional',
        importance: 3,
        content: `请介绍你在 ${skill} 方面最有代表性的一次实践，解决了什么问题？`,
        answer_guide: guide(`${skill} 的实际运用能力`, ['交代项目背景和问题', `说明你如何运用 ${skill}，关键设计和取舍`, '给出效果数据和经验总结']),
      },
      {
        category: 'professional',
        importance: 2,
        content: `使用 ${skill} 时你踩过哪些坑？是如何定位和解决的？`,
        answer_guide: guide(`${skill} 的深入理解与排障能力`, ['描述问题现象', '说明排查思路与工具', '讲清根因、解决方案和预防措施']),
      },
    );
  }
  const role = job.title;
  const generic = [
    `${role}的核心工作流程是怎样的？请按步骤说明。`,
    `你会用哪些指标来评价${role}的工作质量？`,
    `请讲讲你熟悉的一套方法论，以及你如何在工作中使用它。`,
    `如果要从零搭建${role}相关的工作体系，你会怎么做？`,
    `你最近关注到本领域有哪些新趋势？它们对${role}有什么影响？`,
    `请分析一个你熟悉的行业案例：它做对了什么，还可以如何改进？`,
    `你如何保证工作交付的质量与效率之间的平衡？`,
    `请说明一次你用数据或实验验证想法的过程。`,
    `遇到你不熟悉的专业问题时，你的学习和求证路径是什么？`,
    `请描述你做过的最复杂的一项工作，它复杂在哪里？`,
    `你如何把模糊的需求拆解为可执行的任务？`,
    `在${role}的工作中，哪些环节最容易出错？你如何预防？`,
    `你用过哪些工具提升效率？效果如何？`,
    `请谈谈你对${role}专业深度与广度的理解。`,
    `如果要向新人讲解这个岗位的核心技能，你会怎么讲？`,
    `你如何评估一项方案的成本与收益？`,
    `请讲一次你推动技术或方法改进并落地的经历。`,
    `你如何写一份高质量的工作文档或方案？`,
    `面对相互矛盾的专业意见，你如何做判断？`,
    `你认为${role}未来三年最重要的能力会是什么？`,
  ];
  generic.forEach((content) =>
    list.push({
      category: 'professional',
      importance: 1,
      content,
      answer_guide: guide('专业知识与方法', ['先讲框架或步骤', '结合亲身实践说明', '总结可复用的经验']),
    }),
  );
  return list;
}

const POOLS: Record<QuestionCategory, (job: JobRecord) => GeneratedQuestion[]> = { predicted, frequent, professional };

/** `count` questions of the category for the job, skipping those the user already has for it. */
export function generateQuestions(job: JobRecord, category: QuestionCategory, count: number, existing: Set<string>): GeneratedQuestion[] {
  const seen = new Set(existing);
  const picked: GeneratedQuestion[] = [];
  for (const question of POOLS[category](job)) {
    if (picked.length === count) break;
    if (seen.has(question.content)) continue;
    seen.add(question.content);
    picked.push(question);
  }
  // Every question of the pool is already in the bank: ask the pool again in a practice round.
  let round = 2;
  while (picked.length < count) {
    for (const question of POOLS[category](job)) {
      if (picked.length === count) break;
      const content = `（第 ${round} 轮练习）${question.content}`;
      if (seen.has(content)) continue;
      seen.add(content);
      picked.push({ ...question, content });
    }
    round += 1;
  }
  return picked;
}
