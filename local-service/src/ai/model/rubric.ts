// The rubric the model scores answers by: what a 30, a 60 and an 85 look like on each dimension,
// and the kinds of answer that score low whatever their surface. Answer analysis and the review of
// an interview share it, so one answer is judged the same way in both.

/** One dimension of a rubric: its key in the answer, its name and its anchors at 30, 60 and 85. */
interface Dimension {
  key: string;
  name: string;
  anchors: [string, string, string];
}

/** The four sides of one answer. */
export const ANSWER_DIMENSIONS: Dimension[] = [
  {
    key: 'relevance',
    name: '切题',
    anchors: [
      '只擦边提到题目的词，大部分内容答的是别的问题，或只有几个名词',
      '回答了题目的主要问题，但漏掉一部分问法，或夹杂较多无关内容',
      '紧扣这道题问的内容逐一作答，没有跑题',
    ],
  },
  {
    key: 'structure',
    name: '结构',
    anchors: [
      '想到哪说到哪，或只是零散的词语罗列，看不出先后和因果',
      '有基本的先后顺序，但情境、任务、行动、结果缺了一两块，或结论埋在后面',
      '结论先行，情境—任务—行动—结果（知识题则是要点—原理—取舍）层次清楚',
    ],
  },
  {
    key: 'specifics',
    name: '具体',
    anchors: [
      '泛泛而谈，没有说清本人做了什么、怎么做，没有事例和数字',
      '有真实事例和本人的做法，但方法或结果模糊，缺少可核实的数字',
      '讲清本人负责什么、具体怎么做、用了什么方法，有数字或可核实的结果',
    ],
  },
  {
    key: 'reflection',
    name: '反思',
    anchors: [
      '没有任何复盘、取舍或收获',
      '有一句笼统的收获或不足，没有落到具体改进',
      '说清取舍与原因、不足与后来的改进；知识题则讲到适用场景和局限',
    ],
  },
];

/** The five dimensions of an interview's review. */
export const REVIEW_DIMENSIONS: Dimension[] = [
  {
    key: 'professional',
    name: '专业能力',
    anchors: [
      '专业内容空泛、只有名词，或有明显错误',
      '做法基本正确但停在表面，讲不出原理和取舍',
      '讲清原理、方案取舍和本人的做法，结果可验证',
    ],
  },
  {
    key: 'communication',
    name: '沟通表达',
    anchors: [
      '敷衍、答非所问或词语堆砌不成句',
      '能说清楚，但冗长、跳跃或要点不突出',
      '结论先行、简洁完整，听者一次就能听懂',
    ],
  },
  {
    key: 'logic',
    name: '逻辑思维',
    anchors: [
      '没有结构，因果不清',
      '有基本顺序，但因果或取舍交代不清',
      '情境—任务—行动—结果完整，因果清楚，能分析取舍',
    ],
  },
  {
    key: 'job_fit',
    name: '岗位匹配',
    anchors: [
      '回答里的经历与岗位要求无关，或根本没有经历',
      '部分岗位要求有经历支撑',
      '主要岗位要求都有具体经历和成果支撑',
    ],
  },
  {
    key: 'adaptability',
    name: '应变能力',
    anchors: [
      '遇到追问或陌生问题就回避、说不知道而不尝试思考',
      '能回应追问，但补充有限',
      '面对追问能补充具体细节；不会的问题也能说出思路',
    ],
  },
];

const LOW_SCORES = [
  '不论表面如何，以下回答在每个维度都只能拿低分：',
  '不作回答（“不知道”“没做过”“不记得了”“还行”之类的一句话）：各维度 0～10 分；',
  '只罗列技术名词或关键词、不成句子：结构 ≤ 15，具体 ≤ 25，切题 ≤ 50；',
  '答非所问、与这道题无关（包括把同一段话原样用于不同的题）：切题 ≤ 15，其余维度也按与本题的关系打分；',
  '只说套话、没有本人的做法：具体 ≤ 35。',
];

const anchorLines = (dimensions: Dimension[]): string[] =>
  dimensions.map(({ key, name, anchors: [low, middle, high] }) => `${key}（${name}）：30 分＝${low}；60 分＝${middle}；85 分＝${high}`);

/** The rubric of one answer, as lines of the task. */
export const answerRubric = (): string[] => [
  '评分标准（0～100 的整数，按锚点内插：30、60、85 是下面描述的样子，更好的给到 95 以上，更差的低于 20）：',
  ...anchorLines(ANSWER_DIMENSIONS),
  ...LOW_SCORES,
  '只按回答里实际写出的内容打分，篇幅长、用词专业本身不加分；不会因为回答了就给“态度”分。',
];

/** The rubric of the interview's five dimensions, as lines of the task. */
export const reviewRubric = (): string[] => [
  '五个维度的评分标准（同样按锚点内插）：',
  ...anchorLines(REVIEW_DIMENSIONS),
  '维度分来自逐题评分：每个维度都要以相关回答的逐题分数为依据，不能高于这些回答所能支持的水平；“回应了每个问题”本身不是加分理由。',
];
