import { execFileSync } from 'node:child_process';
import { describe, expect, it } from 'vitest';
import type { InterviewRecord } from '../../../../contract/records/interviews';
import { reviewFacts } from '../records';
import { deliverySection } from './delivery';
import { NAME_STEM_BYTES, reviewDate, reviewFileName } from './fileName';
import { markdownText, reviewMarkdown } from './markdown';
import { linear, timeOnHostileText } from '../../../testing/hostileText';
import { savedNotice } from './useReviewExport';

const record: InterviewRecord = {
  id: 7,
  job_title: '高级前端工程师',
  score: 86,
  duration_seconds: 725,
  create_datetime: '2026-12-15T10:30:00',
  review: {
    summary: '表达清晰，\n项目经验扎实。',
    dimensions: [
      { title: '技术深度', score: 88, analysis: '熟悉 React | Vue 原理' },
      { title: '沟通表达', score: 80 },
    ],
    highlights: ['性能优化案例具体'],
    improvements: [],
  },
  transcript: [
    { role: 'assistant', content: '请介绍一个你主导的项目。' },
    { role: 'user', content: '我负责重构支付页面。\n\n首屏时间降低了 40%。' },
  ],
};

describe('review Markdown', () => {
  it('has the headings, the score tables, the lists and the conversation as quoted turns', () => {
    expect(reviewMarkdown(reviewFacts(record), '2026-12-15')).toBe(
      [
        '# 面试复盘：高级前端工程师',
        '',
        '日期：2026-12-15',
        '',
        '| 综合评分 | 面试时长 | 对话轮次 | 有效回答 |',
        '| --- | --- | --- | --- |',
        '| 86 分 | 12分5秒 | 2 | 1 |',
        '',
        '## 五维能力表现',
        '',
        '| 能力 | 得分 | 分析 |',
        '| --- | --- | --- |',
        '| 技术深度 | 88 | 熟悉 React \\| Vue 原理 |',
        '| 沟通表达 | 80 |  |',
        '',
        '## 总体评价',
        '',
        '表达清晰， 项目经验扎实。',
        '',
        '## 表现亮点',
        '',
        '- 性能优化案例具体',
        '',
        '## 提升建议',
        '',
        '暂无真实分析内容',
        '',
        '## 面试文字内容',
        '',
        '> **面试官**：请介绍一个你主导的项目。',
        '',
        '> **我**：我负责重构支付页面。',
        '>',
        '> 首屏时间降低了 40%。',
        '',
      ].join('\n'),
    );
  });

  it('says a built-in review is an estimate and judges each answer in a table after the suggestions', () => {
    const estimated: InterviewRecord = {
      ...record,
      engine: 'rules',
      review: { ...record.review, answer_reviews: [{ question: '请介绍一个你主导的项目。', score: 74, reason: '“首屏时间降低了 40%”有结果 | 有数据' }] },
    };
    const text = reviewMarkdown(reviewFacts(estimated), '2026-12-15');
    expect(text).toContain('日期：2026-12-15\n\n离线估算：未接入 AI 模型，结果由内置规则估算\n\n| 综合评分');
    expect(text).toContain(
      '## 提升建议\n\n暂无真实分析内容\n\n## 逐题点评\n\n| 题目 | 得分 | 点评 |\n| --- | --- | --- |\n| 请介绍一个你主导的项目。 | 74 | “首屏时间降低了 40%”有结果 \\| 有数据 |\n\n## 面试文字内容',
    );
    expect(reviewMarkdown(reviewFacts({ ...estimated, engine: 'model' }), '2026-12-15')).not.toContain('离线估算');
  });

  it('leaves out the dimensions when there are none and says so when there is no conversation', () => {
    const text = reviewMarkdown(reviewFacts({ id: 1 }), '2026-12-15', [{ title: '表达分析', items: ['平均语速 210 字/分'] }]);
    expect(text.startsWith('# 面试复盘：综合面试\n')).toBe(true);
    expect(text).not.toContain('五维能力表现');
    expect(text).toContain('## 总体评价\n\n正在分析生成数据中\n');
    expect(text).toContain('## 表达分析\n\n- 平均语速 210 字/分\n\n## 面试文字内容\n\n暂无对话内容\n');
  });
});

describe('review Markdown of long texts', () => {
  const withSummary = (summary: string) => reviewFacts({ ...record, review: { ...record.review!, summary } });
  const repeated = (head: string, filler: string, tail: string) => (length: number) => head + filler.repeat(Math.ceil(length / filler.length)).slice(0, length) + tail;

  it('joins the lines of a text, taking the white space around each break with it', () => {
    expect(reviewMarkdown(withSummary('表达清晰， \n\n  项目扎实   有数据'), '2026-12-15')).toContain('\n表达清晰， 项目扎实   有数据\n');
  });

  it.each<[string, (length: number) => string]>([
    ['white space without a line break', repeated('甲', ' ', '乙')],
    ['white space ending in a line break', repeated('甲', ' ', '\n乙')],
    ['blank lines', repeated('甲', '\n', '乙')],
  ])('writes a text of %s in time linear in its length, well within a second', (_case, make) => {
    const { slowestMs, cpuMs } = timeOnHostileText(make, (text) => reviewMarkdown(withSummary(text), '2026-12-15'));
    expect(slowestMs).toBeLessThan(1000);
    expect(cpuMs).toSatisfy(linear);
  });
});

describe('plain text in Markdown shows as written', () => {
  it.each([
    ['<template> 与 <textarea>', '&lt;template> 与 &lt;textarea>'],
    ['__init__ 方法', '\\_\\_init\\_\\_ 方法'],
    ['a*b*c', 'a\\*b\\*c'],
    ['`code` ~~删~~ [链接](x) $5', '\\`code\\` \\~\\~删\\~\\~ \\[链接\\](x) \\$5'],
    ['&amp; 与 &lt;', '&amp;amp; 与 &amp;lt;'],
    ['C# 与 C \\ D', 'C\\# 与 C \\\\ D'],
    ['# 标题', '\\# 标题'],
    ['> 引用', '\\> 引用'],
    ['- 列表', '\\- 列表'],
    ['+ 列表', '\\+ 列表'],
    ['---', '\\---'],
    ['===', '\\==='],
    ['2024. 年', '2024\\. 年'],
    ['3) 第三', '3\\) 第三'],
    ['7.', '7\\.'],
    ['```js', '\\`\\`\\`js'],
    ['React | Vue', 'React \\| Vue'],
    ['1.5 倍，-3 度', '1.5 倍，-3 度'],
    ['熟悉 React 与 TypeScript。', '熟悉 React 与 TypeScript。'],
  ])('%s', (text, markdown) => {
    expect(markdownText(text)).toBe(markdown);
  });

  const garbling = '<textarea> __init__ a*b*c # 1. > |';
  const escaped = markdownText(garbling);

  it('escapes the title, the tables, the summary and the lists', () => {
    const text = reviewMarkdown(
      reviewFacts({
        id: 1,
        job_title: garbling,
        review: {
          summary: garbling,
          dimensions: [{ title: garbling, score: 70, analysis: `${garbling}\n第二行` }],
          highlights: [garbling],
          improvements: ['- 已是列表'],
        },
      }),
      '2026-12-15',
      [{ title: '表达分析', items: [`停顿最多：第 1 次回答“${garbling}”`] }],
    );
    expect(text).toContain(`# 面试复盘：${escaped}\n`);
    expect(text).toContain(`| ${escaped} | 70 | ${escaped} 第二行 |\n`);
    expect(text).toContain(`## 总体评价\n\n${escaped}\n`);
    expect(text).toContain(`## 表现亮点\n\n- ${escaped}\n`);
    expect(text).toContain('## 提升建议\n\n- \\- 已是列表\n');
    expect(text).toContain(`## 表达分析\n\n- 停顿最多：第 1 次回答“${escaped}”\n`);
    expect(text).not.toContain('<textarea>');
  });

  it('writes each turn as the app draws it: its own lines, headings, items and bold runs, the rest plain', () => {
    const turn = (content: string) =>
      reviewMarkdown(reviewFacts({ id: 1, transcript: [{ role: 'assistant', content }] }), '2026-12-15').split('## 面试文字内容\n\n')[1];
    expect(turn('第一行 <br>\n第二行 a*b*c\n\n**重点**：__init__')).toBe(
      ['> **面试官**：第一行 &lt;br>', '>', '> 第二行 a\\*b\\*c', '>', '> **重点**：\\_\\_init\\_\\_', ''].join('\n'),
    );
    expect(turn('## 考察点\n- 状态管理\n* 性能 `memo`\n2. 第二题\n#### 不是标题\n-不是列表\n** 加粗 **\n我**（重点）**说\n**!!**')).toBe(
      [
        '> **面试官**：',
        '>',
        '> #### 考察点',
        '>',
        '> - 状态管理',
        '> - 性能 \\`memo\\`',
        '>',
        '> **2.** 第二题',
        '>',
        '> \\#\\#\\#\\# 不是标题',
        '>',
        '> \\-不是列表',
        '>',
        '> **加粗**',
        '>',
        '> 我（**重点**）说',
        '>',
        '> !!',
        '',
      ].join('\n'),
    );
  });
});

describe('the document in a CommonMark viewer (cmark-gfm, with the GitHub extensions)', () => {
  const view = (markdown: string) => {
    const html = execFileSync('cmark-gfm', ['-e', 'table', '-e', 'strikethrough', '-e', 'autolink'], { input: markdown }).toString('utf8');
    return new DOMParser().parseFromString(`<body>${html}</body>`, 'text/html').body;
  };
  const texts = [
    '<template> 与 <textarea>',
    '__init__ 方法与 a*b*c',
    '`code` ~~删~~ [链接](x) ![图](y) $5$',
    '&copy; 与 &lt; 与 &#65;',
    'C# 与 C \\ D \\',
    '# 标题',
    '> 引用',
    '- 列表',
    '+ 列表',
    '* 列表',
    '---',
    '===',
    '2024. 年',
    '3) 第三',
    '```js',
    '~~~',
    'React | Vue',
    '<!-- 注释 -->',
    '<https://example.com>',
    '[a]: https://example.com',
  ];

  it.each(texts)('%s reads as written in the title, a table, the summary and a list', (text) => {
    const body = view(
      reviewMarkdown(
        reviewFacts({ id: 1, job_title: text, review: { summary: text, highlights: [text], dimensions: [{ title: text, score: 1, analysis: text }] } }),
        '2026-12-15',
      ),
    );
    expect(body.querySelector('h1')?.textContent).toBe(`面试复盘：${text}`);
    expect([...body.querySelectorAll('table')[1].querySelectorAll('td')].map((cell) => cell.textContent)).toEqual([text, '1', text]);
    const summary = body.querySelectorAll('h2')[1];
    expect(summary.textContent).toBe('总体评价');
    expect(summary.nextElementSibling?.outerHTML).toBe(`<p>${summary.nextElementSibling?.innerHTML}</p>`);
    expect(summary.nextElementSibling?.textContent).toBe(text);
    expect([...body.querySelectorAll('ul > li')].map((item) => item.textContent)).toEqual([text]);
    // Bare addresses may become links (GitHub's autolinks); nothing else is markup.
    expect(body.querySelectorAll('pre, code, em, del, img, blockquote, hr').length).toBe(0);
  });

  it('shows a turn with the headings, items, numbered rows and bold runs the app draws, each line its own block', () => {
    const body = view(
      reviewMarkdown(
        reviewFacts({ id: 1, transcript: [{ role: 'assistant', content: '## 考察点\n- 状态 **管理**\n* 性能 a*b*\n3. 第三\n我**（重点）**说\n<b>不是粗体</b>\n---\n    缩进' }] }),
        '2026-12-15',
      ),
    );
    const quote = body.querySelector('blockquote')!;
    const shown = (child: Element) =>
      child.tagName === 'UL' ? [...child.children].map((item) => item.textContent).join(' | ') : child.textContent;
    expect([...quote.children].map((child) => `${child.tagName.toLowerCase()}:${shown(child)}`)).toEqual([
      'p:面试官：',
      'h4:考察点',
      'ul:状态 管理 | 性能 a*b*',
      'p:3. 第三',
      'p:我（重点）说',
      'p:<b>不是粗体</b>',
      'p:---',
      'p:缩进',
    ]);
    expect([...quote.querySelectorAll('strong')].map((bold) => bold.textContent)).toEqual(['面试官', '管理', '3.', '重点']);
  });
});

describe('review file name', () => {
  const now = new Date(2026, 11, 20, 9, 0);
  it.each([
    [{ id: 1, job_title: '高级前端工程师', create_datetime: '2026-12-15T10:30:00' }, 'pdf', '面试复盘-高级前端工程师-2026-12-15.pdf'],
    [{ id: 1, job_title: '前端/后端\n工程师', create_datetime: '2026-12-15T10:30:00' }, 'md', '面试复盘-前端-后端-工程师-2026-12-15.md'],
    [{ id: 1, job_title: '../..', create_datetime: 'not a date' }, 'md', '面试复盘-..-..-2026-12-20.md'],
    [{ id: 1 }, 'pdf', '面试复盘-综合面试-2026-12-20.pdf'],
  ] as Array<[InterviewRecord, 'pdf' | 'md', string]>)('%o as %s', (given, extension, name) => {
    expect(reviewFileName(given, extension, now)).toBe(name);
  });

  it('shortens a long title and keeps the date', () => {
    const utf8 = (text: string) => new TextEncoder().encode(text).length;
    for (const title of ['前'.repeat(300), 'Senior '.repeat(60), `${'a'.repeat(170)}😀😀😀`]) {
      const name = reviewFileName({ id: 1, job_title: title, create_datetime: '2026-12-15T10:30:00' }, 'md', now);
      expect(name.endsWith('…-2026-12-15.md')).toBe(true);
      expect(name.startsWith('面试复盘-')).toBe(true);
      expect(utf8(name.slice(0, -'.md'.length))).toBeLessThanOrEqual(NAME_STEM_BYTES);
      expect(name).not.toContain('\uFFFD');
      expect(name).not.toMatch(/[\uD800-\uDBFF](?![\uDC00-\uDFFF])/);
    }
  });

  it('dates by the interview, not by today', () => {
    expect(reviewDate({ id: 1, create_datetime: '2026-01-02T08:00:00' }, now)).toBe('2026-01-02');
  });
});

describe('delivery section', () => {
  it('puts the measures, the quoted answers and the tips as bullets', () => {
    const section = deliverySection({
      answers: 3,
      pace: 214,
      band: '适中',
      pauses: 2,
      longestPauseMs: 2400,
      fillers: 4,
      fillersPerHundred: 1.3,
      quietAnswers: 1,
      points: [],
      mostPauses: { number: 2, excerpt: '我负责重构', figure: '停顿 2 次' },
      mostFillers: { number: 2, excerpt: '我负责重构', figure: '口头禅 3 次' },
      tips: ['少用「然后」'],
    });
    expect(section).toEqual({
      title: '表达分析',
      items: [
        '平均语速：214 字/分（适中）',
        '停顿：2 次，最长 2.4 秒',
        '口头禅：4 次，每百字 1.3',
        '已分析回答：3 次，1 次音量偏低',
        '停顿和口头禅最多：第 2 次回答（停顿 2 次；口头禅 3 次）“我负责重构”',
        '少用「然后」',
      ],
    });
    expect(reviewMarkdown(reviewFacts({ id: 1 }), '2026-12-15', [section])).toContain(
      '## 表达分析\n\n- 平均语速：214 字/分（适中）\n- 停顿：2 次，最长 2.4 秒\n- 口头禅：4 次，每百字 1.3\n',
    );
  });
});

describe('after an export', () => {
  it.each([
    [{ kind: 'file', path: '/home/u/文档/面试复盘-前端-2026-12-15.md' }, '已导出到 /home/u/文档/面试复盘-前端-2026-12-15.md'],
    [{ kind: 'download', fileName: '面试复盘-前端-2026-12-15.md' }, '已下载 面试复盘-前端-2026-12-15.md'],
    [{ kind: 'print' }, ''],
    [null, ''],
  ] as const)('%o says %s', (saved, notice) => {
    expect(savedNotice(saved)).toBe(notice);
  });
});
