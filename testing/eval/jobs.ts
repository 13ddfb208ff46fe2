// The jobs of the graded set, each with the hard requirements its JD states.

export type Degree = '大专' | '本科' | '硕士' | '博士';

export interface EvalJob {
  key: string;
  title: string;
  company: string;
  jd_text: string;
  /** What the JD requires, as a reader of it would note down. */
  requires: { years: number; degree: Degree };
}

export const JOBS = {
  java: {
    key: 'java',
    title: 'Java 后端开发工程师',
    company: '青禾科技',
    jd_text: [
      '岗位职责：',
      '1. 负责交易与订单系统的设计、开发和维护，保障大促期间系统稳定；',
      '2. 负责核心接口的性能优化与线上问题排查；',
      '3. 参与微服务架构演进，推动技术方案落地。',
      '任职要求：',
      '1. 本科及以上学历，计算机相关专业，3年以上 Java 开发经验；',
      '2. 熟悉 Spring Boot、MyBatis，熟悉 MySQL 索引与调优；',
      '3. 熟悉 Redis、Kafka 等中间件，有高并发系统经验者优先；',
      '4. 良好的沟通能力和团队协作意识。',
    ].join('\n'),
    requires: { years: 3, degree: '本科' },
  },
  product: {
    key: 'product',
    title: '产品经理（用户增长）',
    company: '远帆网络',
    jd_text: [
      '岗位职责：',
      '1. 负责 App 用户增长方向的产品规划，提升新用户激活与留存；',
      '2. 通过用户调研和数据分析发现问题，输出需求文档并推动研发落地；',
      '3. 设计并分析 A/B 实验，跟踪上线效果并持续迭代。',
      '任职要求：',
      '1. 本科及以上学历，1年以上互联网产品经验；',
      '2. 熟练使用 SQL 或数据分析工具，能独立完成数据分析；',
      '3. 逻辑清晰，沟通协调能力强，能推动跨团队合作。',
    ].join('\n'),
    requires: { years: 1, degree: '本科' },
  },
  analyst: {
    key: 'analyst',
    title: '数据分析师',
    company: '星图零售',
    jd_text: [
      '职位描述：',
      '负责零售业务的日常数据监控与专题分析，搭建指标体系和数据看板，为运营和商品决策提供数据支持；',
      '统计学、数学、计算机等相关专业本科及以上学历，欢迎应届生；',
      '熟练掌握 SQL，熟悉 Python（pandas）或 R，有 Tableau、Power BI 使用经验者优先；',
      '理解 A/B 实验与常用统计检验，具备良好的业务理解和表达能力。',
    ].join('\n'),
    requires: { years: 0, degree: '本科' },
  },
  frontend: {
    key: 'frontend',
    title: '前端开发工程师',
    company: '云栈科技',
    jd_text: [
      '岗位职责：',
      '1. 负责公司 SaaS 产品的前端开发，保证页面性能和用户体验；',
      '2. 参与前端工程化建设和组件库维护。',
      '任职要求：',
      '1. 本科及以上学历，2年以上前端开发经验；',
      '2. 精通 JavaScript/TypeScript，熟悉 React 及其生态；',
      '3. 熟悉浏览器渲染原理和性能优化，熟悉 Webpack 或 Vite。',
    ].join('\n'),
    requires: { years: 2, degree: '本科' },
  },
} satisfies Record<string, EvalJob>;

export type JobKey = keyof typeof JOBS;
