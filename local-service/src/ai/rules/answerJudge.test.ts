import { describe, expect, it } from 'vitest';
import { isKeywordList, isNonAnswer, judgeAnswer, questionCore, questionKind } from './answerJudge.ts';

const PROJECT = '介绍一个你参与的后端项目：你负责什么，遇到了什么难点，结果如何？';
const CACHE = 'Redis 缓存穿透是什么？如何解决？';
const INTRO = '请先做一个简单的自我介绍。';
const CONFLICT = '你和同事在技术方案上发生过分歧吗？你是怎么处理的？';

// Answers an interviewer would grade from strong down to no answer, for questions of different kinds.
const GRADED: Array<[string, Record<string, string>]> = [
  [PROJECT, {
    strong: '我在上一家公司负责订单系统的下单链路。去年大促时下单接口 P99 超过 2 秒，超时率 3%。我先用链路追踪定位到库存扣减的行锁竞争，然后把库存预扣挪到 Redis，用 Lua 脚本保证原子性，再通过 MQ 异步落库，并加了对账任务兜底。上线后 P99 降到 300ms，超时率低于 0.1%，大促零故障。复盘时我意识到容量评估要前置，之后每个大促都会先压测。',
    adequate: '我在上一家公司参与订单系统开发，负责下单接口。大促时接口经常超时，我加了 Redis 缓存商品信息，并把库存扣减改成异步处理，接口响应快了不少，超时基本消失了。',
    vague: '我之前做过一个后端项目，主要负责一些接口的开发。过程中遇到了一些性能问题，后来通过优化解决了，系统运行得比较稳定。这个项目让我学到了很多。',
    keywords: 'Java、Spring Boot、MySQL、Redis、Kafka、微服务、高并发、分布式',
    offTopic: '我平时喜欢打篮球和看电影，周末会去爬山，觉得生活要劳逸结合。',
    nonAnswer: '不记得了',
  }],
  [CACHE, {
    strong: '缓存穿透是指查询一个数据库里根本不存在的数据，缓存永远不命中，请求全部打到数据库。常见做法有两种：一是缓存空值并设置较短的过期时间；二是在缓存前加布隆过滤器，先判断 key 是否可能存在。我们项目里商品详情接口曾被刷不存在的 ID，我加了布隆过滤器后数据库 QPS 从 3000 降到 200。不过布隆过滤器有误判，而且删除数据不方便，需要定期重建。',
    adequate: '缓存穿透就是查不存在的数据，请求都打到数据库上。可以缓存空值并设置过期时间，或者用布隆过滤器在前面拦截，我们项目里用的是缓存空值。',
    keywords: 'Redis 布隆过滤器 缓存空值 限流 熔断 降级',
    offTopic: '我在上一家公司做过用户增长，通过拉新活动让日活提升了 20%，团队都很认可。',
    nonAnswer: '不知道，没用过',
  }],
  [INTRO, {
    strong: '面试官您好，我叫李明，2021 年本科毕业于武汉大学计算机专业，有 3 年 Java 后端经验。目前在一家物流公司负责运单系统，主导了分库分表改造，支撑日均 500 万单。之前在字节跳动实习，参与过推荐接口的性能优化。我对高并发系统很感兴趣，这和贵公司的岗位方向很匹配。',
    adequate: '我叫李明，本科计算机专业，做了三年 Java 开发，主要在物流公司写运单系统的后端接口，希望能加入贵公司继续做后端。',
    vague: '我是一个积极上进的人，学习能力强，有团队精神，沟通能力也不错，各方面都比较均衡。',
    nonAnswer: '还行吧',
  }],
  [CONFLICT, {
    strong: '有一次上线前，我和测试同事对一个边界问题是否阻塞发布有分歧。我先把复现步骤和影响范围整理出来，和她一起评估：只影响 0.3% 的老版本用户。我们约定先灰度 5%，同时我当晚修复，第二天全量。最终按时上线且没有客诉。这件事让我学到分歧时先对齐事实和风险，再谈方案。',
    offTopic: '去年我负责订单系统的性能优化，通过加缓存和改索引，接口耗时从 800ms 降到 120ms，上线后很稳定。',
    nonAnswer: '没遇到过',
  }],
];

const TIER: Record<string, number> = { strong: 4, adequate: 3, vague: 2, keywords: 2, offTopic: 1, nonAnswer: 1 };
const BANDS: Record<string, [number, number]> = {
  strong: [70, 100], keywords: [0, 50], offTopic: [0, 40], nonAnswer: [0, 30],
};

describe('judging one answer', () => {
  it.each(GRADED)('ranks the answers to "%s" as an interviewer grades them, each within its band', (question, answers) => {
    const scores = Object.entries(answers).map(([grade, answer]) => ({ grade, score: judgeAnswer(question, answer).score }));
    for (const { grade, score } of scores) {
      const [low, high] = BANDS[grade] ?? [0, 100];
      expect(score, grade).toBeGreaterThanOrEqual(low);
      expect(score, grade).toBeLessThanOrEqual(high);
    }
    // Strong above adequate above vague and keyword lists, which stand above off-topic answers and non-answers.
    for (const a of scores) {
      for (const b of scores) if (TIER[a.grade] > TIER[b.grade]) expect(a.score, `${a.grade} over ${b.grade}`).toBeGreaterThan(b.score);
    }
  });

  it.each([
    ['不知道', 'non_answer'],
    ['嗯……这个我真的不太清楚，没做过', 'non_answer'],
    ["Sorry, I don't know.", 'non_answer'],
    ['Java、Spring Boot、MySQL、Redis、Kafka', 'keyword_list'],
    ['我平时喜欢打篮球和看电影，周末会去爬山，觉得生活要劳逸结合。', 'off_topic'],
    ['我做过很多项目，遇到困难会积极沟通，认真负责，和团队协同打通各个环节，形成闭环，整体效果还不错。', 'buzzwords'],
  ])('names what is wrong with "%s" and quotes it', (answer, flaw) => {
    const judgement = judgeAnswer(PROJECT, answer);
    expect(judgement.flaw).toBe(flaw);
    const quoted = judgement.reason.match(/“([^”]+)”/)?.[1];
    expect(quoted && answer.includes(quoted)).toBe(true);
  });

  it('takes an answer given again to another question as no answer to this one', () => {
    const story = GRADED[0][1].strong;
    const again = judgeAnswer(CONFLICT, story, { earlier: ['我叫李明。', story] });
    expect(again).toMatchObject({ flaw: 'repeat', repeats: 1 });
    expect(again.score).toBeLessThanOrEqual(25);
    expect(again.reason).toContain('与第 2 题的回答相同');
  });

  it('hears an introduction in the field of the job it is for', () => {
    const backend = '我在上一家公司负责支付回调服务，发现并发下幂等失效，就给流水表加了唯一索引，用 Redis 做第一道拦截，上线后重复记账降到 0。';
    expect(judgeAnswer(INTRO, backend, { jobSkills: ['Java', 'MySQL', 'Redis'] }).flaw).not.toBe('off_topic');
    expect(judgeAnswer(INTRO, backend, { jobSkills: ['SQL', 'Python', 'Tableau', '数据分析'] }).flaw).toBe('off_topic');
  });

  it('gives identical input an identical judgement', () => {
    const [question, answers] = GRADED[1];
    expect(judgeAnswer(question, answers.strong)).toEqual(judgeAnswer(question, answers.strong));
  });

  it('tells an honest partial answer from a non-answer, and sentences with tools in them from a keyword list', () => {
    expect(isNonAnswer('我没有在生产环境用过 Kafka，但了解它按分区顺序写日志，消费者组各自维护位移。')).toBe(false);
    expect(isNonAnswer('我是前端。')).toBe(false);
    expect(isKeywordList('我用 Java 和 Spring Boot 写订单服务，用 MySQL 存订单，用 Redis 缓存商品。')).toBe(false);
    expect(isKeywordList('熟悉：Java Spring MySQL Redis Kafka Docker')).toBe(true);
  });

  it('reads what a question asks, not the courtesies around it', () => {
    expect(questionCore('好的，数据很具体。岗位要求“熟悉 MySQL”。你在这方面有哪些具体的经历？')).toBe('岗位要求“熟悉 MySQL”。你在这方面有哪些具体的经历？');
    expect([INTRO, CACHE, PROJECT, '你为什么想加入我们公司？', '你对未来三年有什么规划？', '你的期望薪资是多少？'].map(questionKind))
      .toEqual(['intro', 'expertise', 'story', 'motivation', 'plan', 'salary']);
  });
});
