import { describe, expect, it } from 'vitest';
import type { JobRecord } from '../../../../contract/records/jobs.ts';
import { breakDownJd, recognizeExperience, recognizeJd, recognizeSalary } from './jobs.ts';
import { planInterview } from './interview.ts';
import { generateQuestions } from './questions.ts';
import { jdSkills } from './text.ts';

describe('JD recognition onto the option texts', () => {
  it.each([
    ['薪资：20-30K', '20–30K'],
    ['月薪 15k~20k', '15–20K'],
    ['1.5万-2万/月', '15–20K'],
    ['15-25K·14薪', '15-25K·14薪'],
    ['8-9K', '10K以下'],
    ['60-80K', '50K以上'],
    ['薪资面议', '薪资面议'],
    ['待遇优厚', ''],
  ])('salary %s → %s', (text, expected) => {
    expect(recognizeSalary(text)).toBe(expected);
  });

  it.each([
    ['经验不限', '经验不限'],
    ['2025届应届毕业生', '应届生'],
    ['3-5年相关经验', '3–5年'],
    ['2-4年经验', '2-4年'],
    ['10年以上管理经验', '10年以上'],
    ['3年以上开发经验', '3年以上'],
    ['本科学历', ''],
  ])('experience %s → %s', (text, expected) => {
    expect(recognizeExperience(text)).toBe(expected);
  });
});

describe('JD keywords and items', () => {
  it.each([
    ['与产品、设计、后端协作完成核心业务', []],
    ['熟悉后端开发，与产品、设计协作', ['后端']],
    ['与产品经理、设计师紧密合作，使用 React', ['React']],
    ['配合测试同学完成联调，熟悉 Jest 与自动化测试', ['自动化测试']],
    ['和前端团队沟通接口，精通 Java', ['Java']],
    ['负责数据分析与用户运营', ['数据分析', '用户运营']],
    ['协助数据分析工作', ['数据分析']],
  ])('%s asks for %j', (text, skills) => {
    expect(jdSkills(text)).toEqual(skills);
  });

  it('keeps no list punctuation at the end of duties and requirements', () => {
    const jd = '前端工程师\n岗位职责：\n1. 负责核心页面开发；\n2. 与产品、设计、后端协作。\n任职要求：\n1. 精通 React、TypeScript；\n2. 三年以上经验，';
    const recognized = recognizeJd(jd);
    expect(recognized.responsibilities).toEqual(['负责核心页面开发', '与产品、设计、后端协作']);
    expect(recognized.requirements).toEqual(['精通 React、TypeScript', '三年以上经验']);
    expect(recognized.skills).toEqual(['TypeScript', 'React', '前端']);
    expect(breakDownJd({ title: '前端工程师', company: '', jd_text: jd }).skills).toEqual(['TypeScript', 'React', '前端']);
  });
});

describe('a single description block', () => {
  it.each([
    ['one item a line, with tags', '后端开发工程师\n职位描述\nJava\nMySQL\n1. 负责交易系统的设计与开发；\n2. 参与架构设计和技术选型；\n3. 本科及以上学历，3年以上 Java 开发经验；\n4. 熟悉 Spring Boot、MyBatis；\n5. 有高并发经验者优先。',
      ['负责交易系统的设计与开发', '参与架构设计和技术选型'],
      ['本科及以上学历，3年以上 Java 开发经验', '熟悉 Spring Boot、MyBatis', '有高并发经验者优先']],
    ['pasted as one line', '职位描述：1.负责数据平台建设；2.与业务方对接需求，输出分析报告；3.统招本科及以上学历；4.熟练使用 SQL，3.5 年以上经验。',
      ['负责数据平台建设', '与业务方对接需求，输出分析报告'],
      ['统招本科及以上学历', '熟练使用 SQL，3.5 年以上经验']],
    ['headed JD, with a line that only starts with those letters', 'JD：\n负责支付系统开发\nJDK 17 与 Spring Boot 熟练使用',
      ['负责支付系统开发'],
      ['JDK 17 与 Spring Boot 熟练使用']],
    ['followed by requirements under their own heading', '岗位描述：\n负责 B 端产品规划\n具备良好的沟通能力\n任职要求：\n两年以上产品经验',
      ['负责 B 端产品规划'],
      ['具备良好的沟通能力', '两年以上产品经验']],
  ])('%s splits into duties and requirements', (_case, jd, responsibilities, requirements) => {
    expect(recognizeJd(jd)).toMatchObject({ responsibilities, requirements });
    expect(breakDownJd({ title: '', company: '', jd_text: jd })).toMatchObject({ responsibilities, requirements });
  });
});

describe('quoting a stored job', () => {
  // Jobs saved before their items lost the list punctuation still carry it.
  const job = { id: 1, title: '前端工程师', company: '', jd_text: '', responsibilities: ['负责核心页面开发；'], requirements: ['精通 React、TypeScript；'], skills: [] } as unknown as JobRecord;

  it('quotes requirements and duties without their closing punctuation', () => {
    const questions = generateQuestions(job, 'predicted', 10, new Set()).map((question) => question.content);
    expect(questions).toContain('岗位职责提到“负责核心页面开发”，请结合你的经历谈谈你会如何开展这项工作？');
    expect(questions).toContain('岗位要求“精通 React、TypeScript”，你有哪些经历可以证明自己符合这一点？');
    expect(planInterview({ title: job.title, company: '', job }).plan).toContain('岗位要求“精通 React、TypeScript”。你在这方面有哪些具体的经历或成果？');
  });
});
