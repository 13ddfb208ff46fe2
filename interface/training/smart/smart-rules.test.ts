import { describe, expect, it } from 'vitest';
import { profileSubstance, resumeBlock } from './smart-rules';

describe('resumeBlock', () => {
  it.each([
    ['no resume', undefined, '请先上传或在线创建简历'],
    ['absent profile', { id: 1 }, '在线简历尚未完善，请先补充基础信息和经历内容'],
    ['null profile', { id: 1, parsed_data: null }, '在线简历尚未完善，请先补充基础信息和经历内容'],
    ['empty profile', { id: 1, parsed_data: {} }, '在线简历尚未完善，请先补充基础信息和经历内容'],
    ['a filled profile', { id: 1, parsed_data: { name: '张三', summary: '五年前端开发经验，熟悉 React 与 TypeScript' } }, null],
  ])('%s', (_name, resume, expected) => {
    expect(resumeBlock(resume)).toBe(expected);
  });

  it('counts letters and digits of keys and values, not punctuation', () => {
    // {"ab":"c1"} -> a b c 1
    expect(profileSubstance({ id: 1, parsed_data: { ab: 'c1' } })).toBe(4);
    expect(profileSubstance({ id: 1, parsed_data: { 姓名: '张三' } })).toBe(4);
  });
});
