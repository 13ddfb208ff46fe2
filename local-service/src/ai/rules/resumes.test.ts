import { describe, expect, it } from 'vitest';
import type { ResumeProfile } from '../../../../contract/records/resumes.ts';
import { withIdeographs } from './radicals.ts';
import { analyzeResume, optimizeText, smartFill } from './resumes.ts';

const dated = (name: string, role: string, start: string, end: string) =>
  expect.objectContaining({ name, role, start_date: start, end_date: end });

// pdf.js text: an even run of spaces ends a line, an odd run of three is a gap within it.
const CASES: Array<[string, string, Partial<Record<keyof ResumeProfile, unknown>>]> = [
  ['typed lines', '张三\n电话：13912345678\n工作经历\n2019.07 - 至今 星河科技 前端工程师\n负责组件库\n项目经历\n2021.03-2022.01 可视化平台 技术负责人', {
    name: '张三', mobile: '13912345678',
    work: [expect.objectContaining({ name: '星河科技', role: '前端工程师', start_date: '2019-07-01', end_date: '', content: '负责组件库' })],
    projects: [dated('可视化平台', '技术负责人', '2021-03-01', '2022-01-01')],
  }],
  ['a pdf.js page in one line', '张三  电话：139 1234 5678   邮箱：z@example.com  教育背景  复旦大学   计算机科学   本科   2015.09 - 2019.06  工作经历  星河科技   前端工程师   2019.07 -   至今  负责组件库，性能提升 40%  优化构建  乐游网络   实习生   2018.07 - 2019.06  参与活动页开发', {
    name: '张三', mobile: '13912345678', email: 'z@example.com',
    education: [expect.objectContaining({ name: '复旦大学', secondary: '计算机科学', role: '本科', start_date: '2015-09-01' })],
    work: [
      expect.objectContaining({ name: '星河科技', role: '前端工程师', start_date: '2019-07-01', content: '负责组件库，性能提升 40%\n优化构建' }),
      expect.objectContaining({ name: '乐游网络', role: '实习生', end_date: '2019-06-01', content: '参与活动页开发' }),
    ],
  }],
  ['radicals in headings and names, split by pdf.js', '王 ⼩ 明  ⼯ 作经历  2020.01 ‒ 2021.12   ⻘ 云科技   产品经理  项 ⽬ 经历  2021.03 – 2021.09   ⽤ ⼾ 增 ⻓ 平台   负责 ⼈', {
    name: '王小明',
    work: [dated('青云科技', '产品经理', '2020-01-01', '2021-12-01')],
    projects: [dated('用户增长平台', '负责人', '2021-03-01', '2021-09-01')],
  }],
  ['dates first, names on the lines after', '李雷  工作经历  2019.07-至今  星河科技  前端工程师  负责组件库建设，覆盖 30 个业务。  2017.07-2019.06  乐游网络  前端开发  参与活动页开发。', {
    work: [
      expect.objectContaining({ name: '星河科技', role: '前端工程师', content: '负责组件库建设，覆盖 30 个业务。' }),
      expect.objectContaining({ name: '乐游网络', role: '前端开发', start_date: '2017-07-01', content: '参与活动页开发。' }),
    ],
  }],
  ['names above their dates', '韩梅梅  教育经历  北京大学  法学 · 硕士  2016.09 - 2019.06  清华大学  法学 · 本科  2012.09 - 2016.06', {
    education: [
      expect.objectContaining({ name: '北京大学', secondary: '法学', role: '硕士', start_date: '2016-09-01' }),
      expect.objectContaining({ name: '清华大学', secondary: '法学', role: '本科', end_date: '2016-06-01' }),
    ],
  }],
  ['a table of labels and values', '个人简历  姓名   赵六   性别   女  出生年月   1995.04   联系电话   +86 137-0000-1234  求职意向   数据分析师  期望薪资   20K', {
    name: '赵六', gender: '女', birthdate: '1995-04-01', mobile: '13700001234', target_title: '数据分析师', expected_salary: '20K',
  }],
  ['an empty cell leaves its label without a value', '姓名   性别   男  联系电话   13700001234', { name: '', gender: '男' }],
  ['a heading inside a single-spaced line', '孙七 电话：13800002222 工作经历 2020.03-至今 云帆科技 运维工程师 负责集群运维', {
    work: [expect.objectContaining({ name: '云帆科技', role: '运维工程师', start_date: '2020-03-01' })],
  }],
  ['a wanted position above the name is no name', '求职意向：产品经理  李四  电话：13800001111', { name: '', target_title: '产品经理' }],
  ['columns spaced by several blanks, dates first', '教育背景\n2015.09 - 2019.06    复旦大学    计算机科学    本科', {
    education: [expect.objectContaining({ name: '复旦大学', secondary: '计算机科学', role: '本科', start_date: '2015-09-01', content: '' })],
  }],
  ['columns spaced by several blanks, dates between', '教育背景\n复旦大学    2015.09 - 2019.06    计算机科学    本科', {
    education: [expect.objectContaining({ name: '复旦大学', role: '本科', start_date: '2015-09-01' })],
  }],
  ['columns spaced by several blanks, no dates', '教育背景\n复旦大学    计算机科学    本科', {
    education: [expect.objectContaining({ name: '复旦大学', role: '本科', content: '计算机科学' })],
  }],
  ['no sections at all', '一段没有标题也没有日期的自我描述文字，只写了兴趣爱好和性格特点。', {
    name: '', work: [expect.objectContaining({ name: '', content: '' })],
  }],
];

describe('smart-fill by rules', () => {
  it.each(CASES)('reads %s', (_case, text, expected) => {
    expect(smartFill(text, '13000000000')).toMatchObject(expected);
  });

  it('falls back to the account mobile only where the text holds none', () => {
    expect(smartFill('张三\n工作经历\n2019.07 - 至今 星河科技 前端工程师', '13000000000').mobile).toBe('13000000000');
  });

  it('analyses plain resume text by the profile read from it', () => {
    const report = analyzeResume('张三  工作经历  星河科技   前端工程师   2019.07 - 至今  负责组件库，性能提升 40%  项目经历  可视化平台   负责人   2021.03 - 2022.01');
    expect(report.issues).not.toContain('缺少工作或项目经历');
    expect(report.highlights).toContain('经历描述中包含量化数据');
  });
});

describe('radicals in PDF text', () => {
  it.each([
    ['⼯ 作经历', '工作经历'],
    ['技能特 ⻓', '技能特长'],
    ['⽤ ⼾ 研究', '用户研究'],
    ['建设， ⽇ 均', '建设，日均'],
    ['1997年3 ⽉', '1997年3 月'],
    ['时间   ⾄ 今', '时间   至今'],
    ['复旦大学 计算机', '复旦大学 计算机'],
  ])('%s reads as %s', (text, expected) => {
    expect(withIdeographs(text)).toBe(expected);
  });
});

describe('resume analysis counts internships as experience', () => {
  const INTERNSHIP = [{ name: '乐游网络', role: '实习生', content: '参与活动页开发，页面加载时间缩短 30%' }];
  it.each<[string, Record<string, unknown>, boolean]>([
    ['internships only', { internship: INTERNSHIP }, true],
    ['internships under a smart-fill key', { internship_entries: INTERNSHIP }, true],
    ['no experience at all', { summary: '热爱前端' }, false],
  ])('%s', (_case, profile, experienced) => {
    const report = analyzeResume(JSON.stringify({ name: '张三', ...profile }));
    expect(report.issues?.includes('缺少工作或项目经历')).toBe(!experienced);
    expect(report.highlights?.includes('经历描述中包含量化数据')).toBe(experienced);
  });
});

describe('text optimisation', () => {
  const figures = (text: string): string[] => [...(text.match(/\d+(?:\.\d+)?/g) ?? [])].sort();

  it.each<[string, string, string[]]>([
    ['负责组件库建设', '- 负责组件库建设。', ['“负责组件库建设”没有写明结果：如有真实数据，可补充规模、用时或效果']],
    ['我参与了活动页开发，页面减少 3 个；我负责埋点', '- 参与了活动页开发，页面减少 3 个。\n- 负责埋点。', [
      '“负责埋点”没有写明结果：如有真实数据，可补充规模、用时或效果',
      '“参与了活动页开发，页面减少 3 个”写的是参与：可写清你本人负责的部分和做法',
    ]],
    ['我们团队完成了迁移，用时 2 周，', '- 我们团队完成了迁移，用时 2 周。', []],
    ['1. 主导重构，首屏时间缩短 40%\n2. 协助测试 120 个用例', '- 主导重构，首屏时间缩短 40%。\n- 协助测试 120 个用例。', [
      '“协助测试 120 个用例”写的是参与：可写清你本人负责的部分和做法',
    ]],
    ['本人做了   数据看板 8 个', '- 做了 数据看板 8 个。', []],
  ])('%s', (text, rewritten, suggestions) => {
    const result = optimizeText(text);
    expect(result).toEqual({ text: rewritten, suggestions });
    // Never a role above the one written, no advice inside the text, no figure the text does not hold.
    expect(result.text.includes('主导')).toBe(text.includes('主导'));
    expect(result.text).not.toMatch(/建议|补充|可写/);
    expect(figures(result.text).every((figure) => figures(text).includes(figure))).toBe(true);
  });
});
