import { describe, expect, it } from 'vitest';
import type { JobRecord, StoredProfile, TranscriptMessage } from '../../../../contract/records/index.ts';
import type { RuleInterviewerScript } from '../provider.ts';
import { AFTER_CLOSING, interviewerTurn, planInterview, reviewInterview } from './interview.ts';

const job = {
  id: 1,
  title: 'Java 后端工程师',
  company: '云帆科技',
  responsibilities: ['负责订单与支付系统的设计与开发', '参与高并发场景下的性能优化'],
  requirements: ['3 年以上 Java 开发经验', '熟悉 MySQL、Redis'],
  skills: ['Java', 'MySQL', 'Redis', 'Kafka', 'Spring Boot'],
} as JobRecord;
const profile: StoredProfile = {
  projects: [{ id: 'p', name: '电商订单中台', secondary: '', role: '核心开发', start_date: '', end_date: '', content: '负责拆单' }],
  internship: [{ id: 'i', name: '美团', secondary: '', role: '后端实习生', start_date: '', end_date: '', content: '' }],
};
const plan = () => planInterview({ title: job.title, company: job.company!, job, profile });

/** The script after the opening, on the planned question at `index`. */
const at = (index: number, followedUp = false): RuleInterviewerScript => ({ ...plan(), index, followedUp });

const STRONG = [
  '面试官您好，我叫王磊，2020 年硕士毕业于浙江大学计算机专业，有 4 年 Java 后端经验。目前在一家电商公司负责订单系统，主导了订单库的分库分表改造，支撑日均 300 万单。之前在美团实习时参与过配送调度接口的优化。我希望在交易方向继续深入，这和贵司的岗位很匹配。',
  '在上一家公司，我负责订单和支付的对账模块。当时每天对账要跑 3 个小时，经常赶不上财务的 9 点截止。我先分析了慢 SQL，发现全表扫描是瓶颈，于是把对账改成按商户分片并行处理，用 Redis 记录进度，失败分片可以重试。上线后对账时间缩短到 25 分钟，差错率下降了 80%。这件事让我意识到批处理要先设计好幂等和重试。',
  '订单中台项目里我是核心开发，负责拆单和库存预占。背景是多商家合并下单后，拆单逻辑散落在多个服务里，经常出现超卖。我梳理了 12 种拆单规则，设计了规则引擎，并用 Redis Lua 脚本做库存预扣，保证原子性。大促时峰值 QPS 达到 8000，没有出现一次超卖。复盘时我发现规则配置缺少校验，后来补上了发布前的自动回放测试。',
];

/** A transcript of the plan's first questions, each answered in turn, closed by the interviewer. */
function interview(answers: string[], closing: TranscriptMessage[] = []): TranscriptMessage[] {
  const questions = plan().plan;
  return [
    ...answers.flatMap((answer, index) => [{ role: 'assistant', content: questions[index] }, { role: 'user', content: answer }]),
    ...closing,
  ];
}

describe('the rule-based interviewer', () => {
  it('plans from the job and from the resume, without asking about a skill twice', () => {
    const questions = plan().plan;
    expect(questions[1]).toContain('负责订单与支付系统的设计与开发');
    expect(questions.some((question) => question.includes('「电商订单中台」'))).toBe(true);
    expect(questions.some((question) => question.includes('「美团」的实习'))).toBe(true);
    expect(questions.filter((question) => question.includes('Redis'))).toHaveLength(1);
    expect(questions.at(-1)).toContain('你有什么想问我的吗');
  });

  it('after a non-answer gives a hint, never a request for figures, and then moves on', () => {
    const hint = interviewerTurn(at(1), '不知道');
    expect(hint.message).toMatch(/^没关系/);
    expect(hint.message).not.toMatch(/数据|数字|量化/);
    const moved = interviewerTurn(hint.script, '没做过');
    expect(moved.message).toBe(`好的，这道题我们先跳过。${plan().plan[2]}`);
    expect(interviewerTurn(at(1), '这题我不会，下一题吧').message).toContain(plan().plan[2]);
  });

  it.each([
    ['buzzwords', '做订单和支付系统时，我会积极沟通、认真负责，和团队一起协同打通各个环节，最终形成闭环，整体效果还是不错的。', /你提到了“.*”，能再具体一点吗/],
    ['a keyword list', 'Java、Spring Boot、MySQL、Redis、Kafka', /你列了“Java、Spring Boot、MySQL、Redis”，能再具体一点吗/],
    ['an answer to another question', '我平时喜欢打篮球和看电影，周末会去爬山，觉得生活要劳逸结合。', /回到这个问题本身/],
  ])('follows up once on %s', (_case, answer, asked) => {
    const turn = interviewerTurn(at(1), answer);
    expect(turn.message).toMatch(asked);
    expect(interviewerTurn(turn.script, answer).message).toContain(plan().plan[2]);
  });

  it('praises only what the answer holds', () => {
    expect(interviewerTurn(at(1), STRONG[1]).message).toMatch(/^好的，数据很具体。/);
    const plain = interviewerTurn(at(1), '我会先和产品确认订单和支付的边界，再设计接口和表结构，开发时写好单元测试，上线前和测试一起回归。');
    expect(plain.message).not.toContain('数据很具体');
  });

  it("answers the candidate's questions at the end from the job's description, then closes", () => {
    const last = plan().plan.length - 1;
    const reply = interviewerTurn(at(last), '想问一下，这个岗位的团队主要负责什么业务？');
    expect(reply.message).toContain('负责订单与支付系统的设计与开发');
    expect(reply.message).toMatch(/生成复盘。$/);
    expect(reply.script.done).toBe(true);
    expect(interviewerTurn(at(last), '没有了，谢谢').message).toMatch(/^好的，感谢你的回答/);
    expect(interviewerTurn(reply.script, '谢谢面试官').message).toBe(AFTER_CLOSING);
  });

  it('goes to the last question once the planned time is used', () => {
    const turn = interviewerTurn(at(1), STRONG[1], { elapsedSeconds: 1200, plannedMinutes: 20 });
    expect(turn.message).toContain('时间差不多了');
    expect(turn.script.index).toBe(plan().plan.length - 1);
  });
});

describe('the rule-based review', () => {
  it('keeps an interview of non-answers low on every dimension and says why, quoting each answer', () => {
    const answers = ['不知道', '没做过', '不记得了', '还行'];
    const { score, review } = reviewInterview(job, interview(answers));
    expect(score).toBeLessThanOrEqual(30);
    expect(review.dimensions).toHaveLength(5);
    for (const dimension of review.dimensions!) expect(dimension.score).toBeLessThanOrEqual(40);
    expect(review.highlights).toEqual([]);
    expect(review.answer_reviews!.map((item) => item.reason.match(/“([^”]+)”/)?.[1])).toEqual(answers);
    expect(review.summary).toContain('回答了 0 个问题');
  });

  it('scores strong answers high, each line quoting what was said', () => {
    const { score, review } = reviewInterview(job, interview(STRONG));
    expect(score).toBeGreaterThanOrEqual(70);
    expect(review.answer_reviews).toHaveLength(3);
    for (const [index, item] of review.answer_reviews!.entries()) {
      expect(STRONG[index]).toContain(item.reason.match(/“([^”]+)”/)![1]);
      expect(item.score).toBeGreaterThanOrEqual(70);
    }
    for (const dimension of review.dimensions!) expect(dimension.analysis).toMatch(/第 \d 题“[^”]+”/);
    expect(review.highlights!.length).toBeGreaterThan(0);
  });

  it('counts answers, not what is said after the close or asked of the interviewer', () => {
    const questions = plan().plan;
    const transcript = interview(STRONG.slice(0, 2), [
      { role: 'assistant', content: questions.at(-1)! },
      { role: 'user', content: '请问团队现在用什么技术栈？' },
      { role: 'assistant', content: '好的，感谢你的回答。今天的模拟面试就到这里，你可以点击“结束面试”生成复盘。' },
      { role: 'user', content: '谢谢面试官！' },
      { role: 'user', content: '再见' },
    ]);
    const { review } = reviewInterview(job, transcript);
    expect(review.answer_reviews).toHaveLength(2);
    expect(review.summary).toContain('回答了 2 个问题');
  });

  it('joins an answer given after a follow-up to its question, and sees one answer given to two questions', () => {
    const questions = plan().plan;
    const transcript: TranscriptMessage[] = [
      { role: 'assistant', content: questions[1] },
      { role: 'user', content: '我做过订单系统。' },
      { role: 'assistant', content: '能再具体一点吗？比如当时的背景、你具体负责的部分、采取了哪些做法，以及最后的结果或数据。' },
      { role: 'user', content: STRONG[1] },
      { role: 'assistant', content: questions[2] },
      { role: 'user', content: STRONG[1] },
    ];
    const { review } = reviewInterview(job, transcript);
    expect(review.answer_reviews!.map((item) => item.question)).toEqual([questions[1], questions[2]]);
    expect(review.answer_reviews![1].reason).toContain('与第 1 题的回答相同');
    expect(review.answer_reviews![1].score).toBeLessThan(30);
  });
});
