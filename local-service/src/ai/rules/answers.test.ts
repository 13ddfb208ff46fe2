import { describe, expect, it } from 'vitest';
import type { JobRecord, QuestionRecord } from '../../../../contract/records/index.ts';
import { analyzeAnswer } from './answers.ts';

const question = (content: string) => ({ id: 1, content }) as QuestionRecord;
const job = { id: 1, title: '前端工程师', skills: ['React', 'TypeScript', 'Webpack'] } as JobRecord;
const PROJECT = question('请介绍一个你主导的前端项目，遇到了什么困难，你是怎么解决的？');
// Figures of a text, without the numbers of its list items.
const digits = (text: string) => new Set(text.replace(/^\d+\. /gm, '').match(/\d+/g) ?? []);

describe('answer analysis', () => {
  it.each(['不知道', '没做过，不记得了', '还行'])('says plainly that "%s" answers nothing, and offers a frame instead of rewriting it', (answer) => {
    const analysis = analyzeAnswer(PROJECT, answer, job);
    expect(analysis.score).toBeLessThanOrEqual(10);
    expect(analysis.strengths).toEqual([]);
    expect(analysis.summary).toContain(`“${answer}”`);
    expect(analysis.improved_answer).not.toContain(answer);
    expect(analysis.improved_answer).not.toMatch(/结论先行/);
    expect(analysis.suggestions!.join('')).not.toMatch(/数据|数字|量化/);
  });

  it('praises only what an answer holds and never invents a figure in its improved version', () => {
    const told = '去年我主导了支付页的重构。当时首屏要 3.2 秒，我用 React 懒加载拆分路由，并把图片改成 WebP，最终首屏降到 1.1 秒，转化率提升 12%。复盘时我意识到性能预算要在立项时就定下来。';
    const vague = '我之前做过一个前端项目，主要负责一些页面的开发，遇到了一些性能问题，后来优化了，效果还不错。';
    const strong = analyzeAnswer(PROJECT, told, job);
    const plain = analyzeAnswer(PROJECT, vague, job);
    expect(strong.score).toBeGreaterThanOrEqual(70);
    expect(strong.strengths).toEqual(expect.arrayContaining(['直接回应了问题', '用数字说明了结果，更有说服力']));
    expect(plain.strengths!.join('')).not.toMatch(/数字|数据/);
    expect(plain.score).toBeLessThan(strong.score!);
    for (const [answer, analysis] of [[told, strong], [vague, plain]] as const) {
      expect([...digits(analysis.improved_answer!)].filter((figure) => !digits(answer).has(figure))).toEqual([]);
    }
  });

  it('does not count a keyword list as knowing the job', () => {
    const analysis = analyzeAnswer(PROJECT, 'React、TypeScript、Webpack、Vite、性能优化', job);
    expect(analysis.score).toBeLessThanOrEqual(50);
    expect(analysis.strengths).toEqual([]);
    expect(analysis.summary).toContain('只罗列了关键词');
  });
});
