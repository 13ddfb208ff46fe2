import { describe, expect, it } from 'vitest';
import type { JobRecord, StoredProfile } from '../../../../contract/records/index.ts';
import { matchJob } from './match.ts';
import { findSkills, skillEvidence, statedYears } from './text.ts';

describe('skills matched by meaning', () => {
  it.each([
    ['订单数据存在 MySQL 中', 'SQL', 'MySQL'],
    ['负责线上服务的 JVM 调优', 'JVM', 'JVM'],
    ['排查 Full GC 问题，做过 GC调优', 'JVM', 'JVM'],
    ['持久层使用 MyBatis-Plus', 'MyBatis', 'MyBatis'],
    ['用 RocketMQ 削峰', '消息队列', 'RocketMQ'],
    ['用 Sharding-JDBC 做水平拆分', '分库分表', '分库分表'],
    ['服务用 Golang 编写', 'Go', 'Go'],
    ['部署在 K8s 上', 'Kubernetes', 'Kubernetes'],
    ['用 PyTorch 训练推荐模型', '机器学习', 'PyTorch'],
    ['Spring Cloud 微服务拆分', '分布式', 'Spring Cloud'],
    ['在 Google 实习', 'Go', null],
    ['五年 Java 开发', 'JVM', null],
    ['熟悉 JavaScript', 'Java', null],
    ['导出 TSV 文件', 'TypeScript', null],
    ['会用 SQL 查询', 'MySQL', null],
  ])('%s shows %s: %s', (text, skill, evidence) => {
    expect(skillEvidence(text, skill)).toBe(evidence);
  });

  it.each([
    ['Java 与 JavaScript 都用', ['Java', 'JavaScript']],
    ['Spring Boot 服务', ['Spring Boot']],
    ['MySQL 与 SQL 调优', ['SQL', 'MySQL']],
    ['Golang、K8s、消息中间件', ['Go', '消息队列', 'Kubernetes']],
  ])('names %s by their skills %j', (text, skills) => {
    expect(findSkills(text)).toEqual(skills);
  });
});

describe('years of experience a text states', () => {
  it.each([
    ['3-5年工作经验', 3],
    ['五年以上 Java 开发经验', 5],
    ['经验：3年以上', 3],
    ['3–5年', 3],
    ['10年以上', 10],
    ['1年以内', 0],
    ['经验不限', 0],
    ['2025届应届毕业生', 0],
    ['负责 3 个项目', null],
    ['公司成立 10 年', null],
  ])('%s → %s', (text, years) => {
    expect(statedYears(text)).toBe(years);
  });
});

describe('hard requirements of the match', () => {
  const TODAY = new Date(2026, 5, 15);
  const job = (fields: Partial<JobRecord>): JobRecord => ({
    id: 1, title: 'Java 后端工程师', company: '', experience: '', education: '',
    jd_text: '负责订单系统开发。熟悉 Java、MySQL、Redis。', skills: [], requirements: [], responsibilities: [], ...fields,
  } as JobRecord);
  // Stored profiles come from the editor or from smart-fill: entries may lack some fields.
  const profile = (fields: Record<string, unknown>): StoredProfile => ({
    name: '张三', mobile: '13800000000', email: 'z@example.com', target_title: 'Java 后端工程师', summary: '后端开发',
    education: [{ name: '浙江大学', role: '本科' }],
    work: [{ name: '星河科技', role: '后端工程师', start_date: '2023-07-01', end_date: '', content: '用 Java、MySQL、Redis 开发订单服务，接口耗时降低 40%' }],
    projects: [{ name: '订单平台', role: '开发', content: '订单拆分' }],
    ...fields,
  } as StoredProfile);
  const INTERNSHIP = [{ name: '乐游网络', role: '实习生', start_date: '2022-01-01', end_date: '2022-12-01', content: 'Java 接口开发' }];

  it.each<[string, Partial<JobRecord>, Record<string, unknown>, string | null]>([
    ['years met by dated work', { experience: '1–3年' }, {}, null],
    ['years met only with the internship', { experience: '3–5年' }, { internship: INTERNSHIP }, null],
    ['years read from the JD', { jd_text: '要求 5 年以上 Java 开发经验，熟悉 MySQL。' }, {}, '岗位要求 5 年以上经验，简历中的工作与实习经历合计约 3 年'],
    ['years short', { experience: '5–10年' }, { internship: INTERNSHIP }, '岗位要求 5 年以上经验，简历中的工作与实习经历合计约 4 年'],
    ['years from the stated work years', { experience: '3–5年' }, { work: [{ name: '星河科技', content: 'Java' }], work_years: '3-5年' }, null],
    ['degree short', { education: '本科及以上' }, { education: [{ name: '某职业学院', role: '大专' }] }, '岗位要求本科及以上学历，简历中最高学历为大专'],
    ['degree only preferred', { jd_text: '本科及以上学历，硕士优先；熟悉 Java。' }, {}, null],
    ['years only preferred', { jd_text: '熟悉 Java；有 5 年以上架构经验者优先。' }, {}, null],
    ['degree short in the JD', { jd_text: '硕士及以上学历，熟悉 Java。' }, {}, '岗位要求硕士及以上学历，简历中最高学历为本科'],
  ])('%s', (_case, jobFields, profileFields, unmet) => {
    const { score, result } = matchJob(job(jobFields), profile(profileFields), TODAY);
    if (unmet) {
      expect(result.summary).toContain(`未满足硬性要求：${unmet}`);
      expect(result.interview_risk?.analysis).toContain(unmet);
      expect(result.suggestions).toEqual(expect.arrayContaining([expect.stringContaining(unmet)]));
      expect(score).toBeLessThan(60);
    } else {
      expect(result.summary).not.toContain('硬性要求');
    }
  });

  it('scores a resume that meets the requirements above one that does not, all else equal', () => {
    const required = job({ experience: '3–5年', education: '本科' });
    const met = matchJob(required, profile({ internship: INTERNSHIP }), TODAY);
    const short = matchJob(required, profile({}), TODAY);
    expect(met.score).toBeGreaterThanOrEqual(60);
    expect(met.score).toBeGreaterThan(short.score);
    expect(met.result.dimensions).toContainEqual(expect.objectContaining({
      title: '工作经验', analysis: '有 2 段工作或实习经历（其中实习 1 段）。合计约 4 年，满足岗位 3 年以上的要求。',
    }));
  });

  it('says what it cannot confirm instead of calling it unmet', () => {
    const { score, result } = matchJob(job({ experience: '3–5年', education: '本科' }),
      profile({ education: [{ name: '浙江大学' }], work: [{ name: '星河科技', content: 'Java、MySQL、Redis' }] }), TODAY);
    expect(result.summary).not.toContain('未满足');
    expect(result.summary).toContain('简历未写明经历的起止时间，无法确认是否满足 3 年以上经验的要求；简历未写明学历，岗位要求本科及以上');
    expect(result.suggestions).toContain('在简历中写明每段经历的起止时间和学历，便于确认是否满足岗位的硬性要求');
    expect(score).toBeGreaterThan(0);
  });

  it('covers a JD keyword by a skill that shows it and says which', () => {
    const { result } = matchJob(job({ jd_text: '熟悉 SQL、消息队列与分库分表' }),
      profile({ work: [{ name: '星河科技', content: '基于 MySQL 和 RocketMQ 开发，用 ShardingSphere 拆分订单库' }] }), TODAY);
    expect(result.missing_keywords).toEqual([]);
    expect(result.core_keywords).toEqual(expect.arrayContaining(['SQL', '消息队列', '分库分表']));
    expect(result.dimensions).toContainEqual(expect.objectContaining({ title: '专业技能', analysis: expect.stringContaining('SQL（MySQL）、消息队列（RocketMQ）') }));
  });
});
