// Resumes with known facts, and what a careful reader concludes when each is set against a job.
import type { ProfileEntry, ResumeProfile } from '../../contract/records/resumes.ts';
import type { Degree, JobKey } from './jobs.ts';

export interface EvalResume {
  key: string;
  /** Full years of work, internships not counted, as of the end of 2026. */
  years: number;
  degree: Degree;
  internships: number;
  profile: ResumeProfile;
}

let entryCount = 0;
const entry = (name: string, secondary: string, role: string, start_date: string, end_date: string, content = ''): ProfileEntry => ({
  id: `eval-${++entryCount}`,
  name,
  secondary,
  role,
  start_date,
  end_date,
  content,
});

const base = (fields: Partial<ResumeProfile>): ResumeProfile => ({
  name: '',
  mobile: '',
  email: '',
  gender: '',
  birthdate: '',
  work_years: '',
  avatar: '',
  target_title: '',
  intended_city: '',
  expected_salary: '',
  available_date: '',
  education: [],
  work: [],
  internship: [],
  projects: [],
  honors: [],
  summary: '',
  custom_fields: [],
  ...fields,
});

export const RESUMES = {
  seniorBackend: {
    key: 'seniorBackend',
    years: 5,
    degree: '本科',
    internships: 0,
    profile: base({
      name: '陈立',
      mobile: '13800001111',
      email: 'chenli@example.com',
      gender: '男',
      work_years: '5-10年',
      target_title: 'Java 后端开发工程师',
      intended_city: '杭州',
      expected_salary: '30-35K',
      available_date: '一个月内到岗',
      education: [entry('华中科技大学', '计算机科学与技术', '本科', '2017-09-01', '2021-06-30')],
      work: [
        entry('杭州云购电子商务有限公司', '交易中台', 'Java 后端开发工程师', '2021-07-01', '', '负责订单服务与支付回调服务的设计与开发，日均订单 80 万\n主导订单库分库分表迁移，下单接口 P99 从 900ms 降到 200ms\n参与库存预扣方案设计，大促峰值 1.2 万 QPS 零超卖'),
      ],
      projects: [
        entry('订单分库分表迁移', '杭州云购电子商务有限公司', '技术负责人', '2024-03-01', '2024-08-31', '按用户 ID 拆分 16 库 512 表，双写校验、灰度切读，零停机完成迁移'),
        entry('支付回调幂等改造', '杭州云购电子商务有限公司', '核心开发', '2025-09-01', '2025-10-31', '唯一索引 + Redis SETNX + 本地消息表，重复记账降到 0'),
      ],
      honors: ['公司年度优秀员工'],
      summary: '5 年 Java 后端经验，熟悉 Spring Boot、MyBatis、MySQL、Redis、Kafka，擅长高并发交易系统与性能优化。',
    }),
  },
  graduateWithInternships: {
    key: 'graduateWithInternships',
    years: 0,
    degree: '硕士',
    internships: 2,
    profile: base({
      name: '王一舟',
      mobile: '13800002222',
      email: 'wangyz@example.com',
      gender: '男',
      work_years: '应届/在校',
      target_title: 'Java 后端开发工程师',
      intended_city: '上海',
      expected_salary: '20-25K',
      available_date: '随时到岗',
      education: [
        entry('浙江大学', '软件工程', '硕士', '2024-09-01', '2027-06-30'),
        entry('南京理工大学', '计算机科学与技术', '本科', '2020-09-01', '2024-06-30'),
      ],
      internship: [
        entry('北辰科技', '基础架构部', '后端开发实习生', '2025-06-01', '2025-12-31', '参与消息推送服务开发，使用 Spring Boot 和 Kafka，把推送延迟从 5 秒降到 800ms'),
        entry('青橙网络', '电商业务部', 'Java 开发实习生', '2026-03-01', '2026-09-30', '负责优惠券模块的接口开发与 MySQL 慢查询优化，核心接口耗时降低 60%'),
      ],
      projects: [entry('分布式任务调度系统', '课程项目', '负责人', '2025-02-01', '2025-05-31', '基于 Netty 和 ZooKeeper 实现任务分片与故障转移')],
      honors: ['国家奖学金'],
      summary: '熟悉 Java、Spring Boot、MySQL、Redis、Kafka，两段后端开发实习经历。',
    }),
  },
  collegeBackend: {
    key: 'collegeBackend',
    years: 8,
    degree: '大专',
    internships: 0,
    profile: base({
      name: '赵强',
      mobile: '13800003333',
      email: 'zhaoq@example.com',
      gender: '男',
      work_years: '5-10年',
      target_title: 'Java 开发工程师',
      intended_city: '杭州',
      expected_salary: '25-30K',
      available_date: '两周内到岗',
      education: [entry('浙江机电职业技术学院', '软件技术', '大专', '2015-09-01', '2018-06-30')],
      work: [
        entry('杭州易达物流科技有限公司', '技术部', '高级 Java 开发工程师', '2021-03-01', '', '负责运单系统后端，使用 Spring Boot、MyBatis、MySQL 和 Redis，日处理运单 200 万'),
        entry('杭州百川软件有限公司', '项目部', 'Java 开发工程师', '2018-07-01', '2021-02-28', '参与多个政务系统的后端开发与维护'),
      ],
      projects: [entry('运单系统性能优化', '杭州易达物流科技有限公司', '核心开发', '2023-04-01', '2023-09-30', '引入 Redis 缓存与 Kafka 异步处理，运单查询耗时从 1.2 秒降到 150ms')],
      summary: '8 年 Java 开发经验，熟悉 Spring Boot、MyBatis、MySQL、Redis、Kafka。',
    }),
  },
  analystGraduate: {
    key: 'analystGraduate',
    years: 0,
    degree: '本科',
    internships: 2,
    profile: base({
      name: '林悦',
      mobile: '13800004444',
      email: 'linyue@example.com',
      gender: '女',
      work_years: '应届/在校',
      target_title: '数据分析师',
      intended_city: '南京',
      expected_salary: '12-15K',
      available_date: '随时到岗',
      education: [entry('南京大学', '统计学', '本科', '2022-09-01', '2026-06-30')],
      internship: [
        entry('苏鲜连锁超市', '数据部', '数据分析实习生', '2025-09-01', '2026-02-28', '负责 40 家门店的销售周报和促销效果评估，用 Tableau 搭建看板，周报制作时间从一天缩短到两小时'),
        entry('知学教育', '运营部', '数据运营实习生', '2025-06-01', '2025-08-31', '负责用户留存分析，推动推送策略调整，推送打开率从 3% 提升到 11%'),
      ],
      projects: [entry('会员复购分析', '苏鲜连锁超市', '分析负责人', '2025-12-01', '2026-01-31', '按注册渠道拆分口径，发现复购率下降的真实原因')],
      honors: ['全国大学生数学建模竞赛省二等奖'],
      summary: '统计学本科，熟练使用 SQL、Python（pandas）和 Tableau，两段数据分析相关实习。',
    }),
  },
} satisfies Record<string, EvalResume>;

export type ResumeKey = keyof typeof RESUMES;

/** A resume set against a job. */
export interface EvalMatch {
  resume: ResumeKey;
  job: JobKey;
}

export const MATCHES: EvalMatch[] = [
  { resume: 'seniorBackend', job: 'java' },
  { resume: 'graduateWithInternships', job: 'java' },
  { resume: 'collegeBackend', job: 'java' },
  { resume: 'analystGraduate', job: 'java' },
  { resume: 'analystGraduate', job: 'analyst' },
];

/**
 * Pairs of matches on one job where a careful reader ranks the first above the second: it meets the
 * hard requirements the second misses, or fits the job's field where the second does not.
 */
export const MATCH_ORDER: Array<[ResumeKey, ResumeKey, JobKey]> = [
  ['seniorBackend', 'graduateWithInternships', 'java'],
  ['seniorBackend', 'collegeBackend', 'java'],
  ['seniorBackend', 'analystGraduate', 'java'],
  ['graduateWithInternships', 'analystGraduate', 'java'],
  ['collegeBackend', 'analystGraduate', 'java'],
];
