// Resumes as users send them: HTML printed to PDF by Chromium, read with pdf.js as the page reads it
// (a page's items joined by spaces: one long line per page).
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { JobRecord, ResumeAnalysisReport, ResumeProfile, ResumeRecord } from '../../../../contract/records/index.ts';
import { pdfText } from '../../files/pdfText.ts';
import { printToPdf } from '../../../../testing/printPdf.ts';
import { startService } from '../../../../testing/service.ts';
import { matchJob } from './match.ts';
import { analyzeResume, smartFill } from './resumes.ts';

const folder = fileURLToPath(new URL('../../../../testing/resumes/', import.meta.url));

const entry = (name: string, role: string, start: string, end: string, secondary = '') =>
  expect.objectContaining({ name, role, secondary, start_date: start, end_date: end });

const LAYOUTS: Array<[string, Partial<Record<keyof ResumeProfile, unknown>>]> = [
  ['one-column.html', {
    name: '李明轩', mobile: '13812345678', email: 'limingxuan@example.com', gender: '男', target_title: '后端开发工程师',
    expected_salary: '30-40K',
    education: [entry('浙江大学', '硕士', '2016-09-01', '2019-06-01', '计算机科学与技术')],
    work: [expect.objectContaining({
      name: '云帆网络科技有限公司', role: '高级后端工程师', start_date: '2019-07-01', end_date: '',
      content: '负责订单系统微服务改造，接口 P99 延迟降低 60%\n主导 Kafka 消息平台建设，日均处理 2 亿条消息',
    })],
    projects: [entry('分布式任务调度平台', '技术负责人', '2021-03-01', '2022-08-01')],
    summary: '五年后端经验，注重系统稳定性与工程质量。',
  }],
  ['two-columns.html', {
    name: '王思雨', mobile: '13987654321', email: 'siyu.wang@example.cn', gender: '女', target_title: '产品经理', intended_city: '上海',
    education: [entry('复旦大学', '本科', '2015-09-01', '2019-06-01', '新闻传播学')],
    work: [entry('青禾教育科技', '产品经理', '2021-04-01', ''), entry('星图互动', '产品助理', '2019-07-01', '2021-03-01')],
    projects: [expect.objectContaining({ name: '智能错题本', role: '产品负责人', content: '从 0 到 1 设计错题识别流程，上线三个月覆盖 20 万学生。' })],
    honors: ['国家奖学金', '优秀毕业生'],
  }],
  ['table.html', {
    name: '赵国栋', mobile: '13700001234', email: 'guodong.zhao@example.com', gender: '男', birthdate: '1993-11-01', target_title: '测试开发工程师',
    education: [entry('武汉理工大学', '本科', '2011-09-01', '2015-07-01', '软件工程')],
    work: [
      expect.objectContaining({ name: '鼎盛软件股份有限公司', role: '高级测试工程师', start_date: '2018-03-01', content: expect.stringContaining('回归时间从 2 天缩短到 3 小时') }),
      entry('华信通信', '测试工程师', '2015-07-01', '2018-02-01'),
    ],
    projects: [entry('支付网关压测平台', '测试负责人', '2020-05-01', '2020-12-01')],
    summary: '八年测试经验，熟悉自动化测试与持续集成。',
  }],
];

describe('resumes printed to PDF by Chromium', () => {
  const pdfs = new Map<string, Buffer>();
  const texts = new Map<string, string>();
  const printed = fs.mkdtempSync(path.join(os.tmpdir(), 'qurel-printed-'));

  beforeAll(async () => {
    await Promise.all(LAYOUTS.map(async ([file]) => {
      const pdf = await printToPdf(path.join(folder, file));
      pdfs.set(file, pdf);
      const stored = path.join(printed, `${file}.pdf`);
      fs.writeFileSync(stored, pdf);
      const text = await pdfText(stored);
      if (typeof text !== 'string') throw new Error(text.msg);
      texts.set(file, text);
    }));
  }, 180_000);
  afterAll(() => fs.rmSync(printed, { recursive: true, force: true }));

  it.each(LAYOUTS)('smart-fill reads %s', (file, expected) => {
    const text = texts.get(file)!;
    // What the page sends: one line for the page, the words of each heading possibly split apart.
    expect(text).not.toContain('\n');
    expect(smartFill(text, '13000000000')).toMatchObject(expected);
  });

  it.each(LAYOUTS)('resume analysis of %s finds its experience', (file) => {
    const report = analyzeResume(texts.get(file)!);
    expect(report.issues).not.toContain('缺少工作或项目经历');
    expect(report.highlights).toContain('工作和项目经历较丰富');
  });

  it('fills and analyses an uploaded resume over the service as the page does', async () => {
    const service = await startService();
    try {
      const token = await service.signIn('13600000021');
      const form = new FormData();
      form.append('file', new Blob([new Uint8Array(pdfs.get('two-columns.html')!)]), '简历.pdf');
      form.append('name', '简历.pdf');
      form.append('file_type', 'pdf');
      await fetch(`${service.base}/api/app/resumes/`, { method: 'POST', headers: { Authorization: `JWT ${token}` }, body: form });
      const [resume] = (await service.call<ResumeRecord[]>('GET', 'resumes/', undefined, token)).data;
      const filled = (await service.call<ResumeProfile>('POST', 'resumes/smart-fill/', { text: resume.parsed_text }, token)).data;
      expect(filled).toMatchObject({ name: '王思雨', mobile: '13987654321', work: [{ name: '青禾教育科技' }, { name: '星图互动' }] });
      await service.call('POST', `resumes/${resume.id}/update-profile/`, { parsed_data: filled, parsed_text: resume.parsed_text }, token);
      const report = (await service.call<ResumeAnalysisReport>('POST', 'resumes/analyze-text/', { text: JSON.stringify(filled) }, token)).data;
      expect(report.issues).not.toContain('缺少工作或项目经历');
    } finally {
      await service.close();
    }
  });

  it('matches the filled profile against a job by its entries and skills', () => {
    const job = {
      id: 1, title: '服务端工程师', company: '', jd_text: '负责订单系统开发，与产品、测试协作。要求熟悉 Go、Redis、Kafka 与 MySQL。',
      skills: [], requirements: [], responsibilities: [],
    } as unknown as JobRecord;
    const { result } = matchJob(job, { ...smartFill(texts.get('one-column.html')!) });
    expect(result.core_keywords).toEqual(['Go', 'MySQL', 'Redis', 'Kafka']);
    expect(result.missing_keywords).toEqual([]);
    expect(result.dimensions).toEqual(expect.arrayContaining([
      expect.objectContaining({ title: '工作经验', analysis: '有 1 段工作或实习经历。' }),
      expect.objectContaining({ title: '项目经历', analysis: '有 1 段项目经历。' }),
    ]));
  });
});
