import { describe, expect, it } from 'vitest';
import {
  analysisGate, countLettersAndDigits, newOrder, optimizationSuggestions, optimizedText, orderProblem, profileTextForAnalysis,
} from './rules';

describe('analysisGate', () => {
  it.each<[boolean, number, string, string | null]>([
    [false, 0, 'too-thin', '当前在线简历完成度为 0%，低于 20% 暂时无法分析。是否立即前往在线编辑简历？'],
    [false, 88, 'too-thin', '当前在线简历完成度为 0%，低于 20% 暂时无法分析。是否立即前往在线编辑简历？'],
    [true, 19, 'too-thin', '当前在线简历完成度为 19%，低于 20% 暂时无法分析。是否立即前往在线编辑简历？'],
    [true, 25, 'ask', '当前在线简历完成度仅 25%，分析结果可能不准确，是否继续？'],
    [true, 44, 'ask', '当前在线简历完成度仅 44%，分析结果可能不准确，是否继续？'],
    [true, 50, 'proceed', null],
    [true, 100, 'proceed', null],
  ])('resume %s, completeness %i: %s', (hasResume, completeness, kind, question) => {
    const gate = analysisGate(hasResume, completeness);
    expect(gate.kind).toBe(kind);
    expect('question' in gate ? gate.question : null).toBe(question);
  });
});

describe('profileTextForAnalysis', () => {
  it.each<[string, unknown, boolean]>([
    ['empty object', {}, false],
    ['absent', undefined, false],
    ['null', null, false],
    ['keys count as letters', { name: '张三', mobile: '13800000000' }, true],
    ['nineteen letters and digits', { abcdefghijklmnopqr: 's' }, false],
    ['twenty letters and digits', { abcdefghijklmnopqr: 'st' }, true],
  ])('%s', (_label, data, ok) => {
    const result = profileTextForAnalysis(data);
    if (ok) expect(result).toEqual({ text: JSON.stringify(data) });
    else expect(result).toEqual({ error: '在线简历尚未识别出有效内容，请先完善后再分析' });
  });

  it('counts Unicode letters and digits only', () => {
    expect(countLettersAndDigits('{"名字":"张三 ①","n":12}')).toBe(8);
  });
});

describe('orderProblem', () => {
  const valid = { ...newOrder('13800000000'), contact_wechat: 'wx', requirement: '优化项目经历' };
  it.each<[string, Partial<typeof valid>, string | null]>([
    ['valid', {}, null],
    ['digits with hyphens', { contact_mobile: '111-2222-3333' }, null],
    ['ten digits with spaces', { contact_mobile: '111 2222 333' }, '请填写正确的联系手机号'],
    ['full-width digits do not count', { contact_mobile: '１３８００００００００' }, '请填写正确的联系手机号'],
    ['blank wechat', { contact_wechat: '  ' }, '请填写联系微信'],
    ['blank requirement', { requirement: '\n ' }, '请填写优化需求'],
    ['mobile checked first', { contact_mobile: '', contact_wechat: '', requirement: '' }, '请填写正确的联系手机号'],
    ['requirement of 1000 characters', { requirement: 'x'.repeat(1000) }, null],
  ])('%s', (_label, change, problem) => {
    expect(orderProblem({ ...valid, ...change })).toBe(problem);
  });

  it('starts with the defaults and the user mobile', () => {
    expect(newOrder(undefined)).toEqual({
      service_type: 'full', work_experience: '1-3年', contact_mobile: '', contact_wechat: '', requirement: '',
    });
  });
});

describe('optimizedText', () => {
  it('takes the first section trimmed', () => {
    expect(optimizedText({ sections: [{ title: '详细内容', content: '  新文本\n' }, { content: 'x' }] })).toBe('新文本');
  });
  it.each<[string, unknown]>([
    ['white space only', { sections: [{ content: ' \n ' }] }],
    ['no sections', {}],
    ['empty sections', { sections: [] }],
    ['missing answer', undefined],
    ['null content', { sections: [{ content: null }] }],
  ])('fails for %s', (_label, answer) => {
    expect(() => optimizedText(answer)).toThrow('AI 未返回有效的优化内容');
  });
});

describe('optimizationSuggestions', () => {
  it.each<[string, unknown, string[]]>([
    ['a list of texts, trimmed', { sections: [], suggestions: [' 写明结果 ', '写清分工'] }, ['写明结果', '写清分工']],
    ['blank and non-text items dropped', { suggestions: ['', ' ', 3, null, '写明结果'] }, ['写明结果']],
    ['none given', { sections: [{ content: '新文本' }] }, []],
    ['not a list', { suggestions: '写明结果' }, []],
    ['missing answer', undefined, []],
  ])('reads %s', (_label, answer, suggestions) => {
    expect(optimizationSuggestions(answer)).toEqual(suggestions);
  });
});
