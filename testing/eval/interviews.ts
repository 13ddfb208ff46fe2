// Whole mock interviews for the Java backend job: the candidate's answers in the order a typical
// interview asks (introduction, the job's duties and requirements, its skills, a challenge, motivation,
// the candidate's own question), graded as a whole.
import { PASTED_ANSWER } from './answers.ts';
import type { InterviewGrade } from './grades.ts';
import type { JobKey } from './jobs.ts';

export interface EvalInterview {
  key: string;
  job: JobKey;
  grade: InterviewGrade;
  answers: string[];
}

const STRONG = [
  '面试官好，我叫陈立，2021 年本科毕业于华中科技大学计算机专业，做了 5 年 Java 后端。现在在一家电商公司的交易中台，负责订单和支付回调两个服务，日均订单 80 万。去年我主导了订单库从单库到 16 个分库的迁移，双写校验、零停机，下单接口 P99 从 900ms 降到 200ms。平时主要用 Spring Boot、MyBatis、MySQL、Redis 和 Kafka，也带过两名新同事做代码评审。',
  '订单系统这块，我负责过下单链路的重构。当时订单表单表 3 亿行，写入高峰时主从延迟经常超过 10 秒。我按用户 ID 哈希把订单拆成 16 个库、每库 32 张表，用雪花算法生成带分片信息的订单号，商家侧查询走 Elasticsearch 异构索引。迁移分三步：先双写，再用对账脚本逐天比对，最后灰度切读。整个过程零停机，主从延迟降到 1 秒以内，大促峰值下单 1.2 万 QPS 时库的 CPU 不到 50%。',
  '排查线上问题我一般先看监控再看现场。有一次凌晨告警，订单查询接口 P99 从 150ms 涨到 3 秒。我先在 Grafana 上确认只有这一个接口变慢，数据库 QPS 正常但慢查询增多；再用 Arthas trace 看到耗时集中在一条按商家和时间查询的 SQL。EXPLAIN 发现前一天上线的新筛选条件让优化器放弃了联合索引。我先用 FORCE INDEX 止血，10 分钟内恢复，第二天补了合适的索引并把 SQL 评审加进了发布流程。',
  '这几年我基本都在交易方向，Java 开发加起来 5 年。数据库方面，除了分库分表，我做过比较多 MySQL 调优：比如把一个 2 秒的报表查询改成覆盖索引加延迟关联，降到 80ms；也处理过几次死锁，通过统一加锁顺序把每周十几次死锁降到 0。团队协作上，我写的技术方案一般会先发出来评审，再按意见修改后落地。',
  'Redis 和 Kafka 我用得比较多。Redis 主要做库存预扣和缓存：库存扣减用 Lua 脚本保证原子性，缓存用旁路模式加延迟双删，热点商品再加一层本地缓存。Kafka 用来做订单事件的异步解耦，我们用本地消息表保证下单和发消息的一致性，消费端按订单号做幂等。有一次大促消费积压到 200 万条，我把分区从 12 扩到 48，并把单条消费改成批量写库，40 分钟内消化完。',
  'Spring Boot 和 MyBatis 是我每天都用的。印象比较深的一次是排查事务失效：同事在同一个类里调用了带 @Transactional 的方法，代理没有生效，导致部分数据没回滚。我定位到原因后，把方法拆到独立的 Service，并在团队里分享了 Spring AOP 代理的原理。MyBatis 这边，我把几个动态 SQL 写法不当导致全表扫描的查询改成了分页加游标，接口耗时从 1.5 秒降到 120ms。',
  '最大的挑战是去年大促前一周，支付回调服务突然出现重复记账，每天两三百笔。时间很紧，我先加了报警和人工对账兜底，保证资金不出错；然后梳理链路，发现幂等只靠先查再插，并发下失效。我给流水表加了支付单号唯一索引，用 Redis SETNX 做第一道拦截，记账和发消息放进本地消息表。三天上线，重复记账降到 0。复盘时我意识到，幂等要在设计阶段就考虑，而不是出了问题再补。',
  '我想加入贵司主要是因为交易系统正在做微服务拆分，这是我过去两年最有经验的方向，能比较快做出贡献；另外贵司的流量规模比我现在大一个量级，我希望在更大的压力下锻炼稳定性和架构能力。三年规划上，第一年吃透交易链路、独立负责一个核心服务，之后往架构方向发展，主导一次稳定性专项。',
  '我想了解两个问题：一是团队目前在交易链路上最大的技术挑战是什么？二是新人入职后前三个月一般会负责哪些事情，有没有导师带？',
];

const VAGUE = [
  '我做后端开发有几年了，平时工作认真负责，学习能力比较强，和同事相处得也不错，希望能加入贵公司。',
  '订单系统我做过一些，主要是负责一些功能的开发和维护，遇到问题就及时解决，整体运行还是比较稳定的。',
  '线上出问题的话，我一般会先看看日志，找到原因后及时修复，尽量减少对用户的影响。',
  '我做 Java 开发有一段时间了，对数据库也比较熟悉，平时会注意代码质量，团队合作也还不错。',
  'Redis 和 Kafka 都用过，项目里用来做缓存和消息，效果还不错，能提高系统的性能。',
  'Spring Boot 用得比较多，开发效率很高，MyBatis 也会用，写 SQL 比较方便。',
  '最大的挑战就是项目比较赶的时候，压力会比较大，不过我会合理安排时间，最后都能按时完成。',
  '贵公司平台好，发展前景也好，我觉得在这里能学到很多东西，个人也能得到成长。',
  '暂时没有什么问题了，谢谢。',
];

const MIXED = [
  '面试官好，我叫陈立，计算机专业本科，毕业后一直做 Java 后端，已经五年了。目前在电商公司做订单相关的服务，用 Spring Boot、MySQL 和 Redis 比较多，也参与过分库分表的改造。',
  STRONG[1],
  VAGUE[2],
  '这个不太清楚。',
  'Redis、Kafka、缓存、消息队列、高并发',
  '我用 Spring Boot 做过订单服务，也用 MyBatis 写过不少 SQL，碰到过事务不生效的问题，后来发现是同一个类里调用导致代理没生效，拆开之后就好了。',
  STRONG[6],
  VAGUE[7],
  '没有了。',
];

const KEYWORDS = 'Java、Spring Boot、MySQL、Redis、Kafka、微服务、高并发、分布式';

const COURTESY = '好的，谢谢面试官！';

export const INTERVIEWS: EvalInterview[] = [
  { key: 'java-strong', job: 'java', grade: 'strong', answers: [...STRONG, COURTESY] },
  { key: 'java-mixed', job: 'java', grade: 'mixed', answers: [...MIXED, COURTESY] },
  { key: 'java-vague', job: 'java', grade: 'vague', answers: VAGUE },
  { key: 'java-keywords', job: 'java', grade: 'keywords', answers: Array(9).fill(KEYWORDS) },
  { key: 'java-pasted', job: 'java', grade: 'repeat', answers: Array(9).fill(PASTED_ANSWER) },
  {
    key: 'java-non-answers',
    job: 'java',
    grade: 'nonAnswer',
    answers: ['不知道。', '没有。', '不记得了。', '还行。', '没做过。', '不清楚。', '没想过。', '不知道。', '没有了。'],
  },
];
