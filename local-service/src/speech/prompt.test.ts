import { describe, expect, it } from 'vitest';
import type { JobRecord, StoredProfile } from '../../../contract/records/index.ts';
import { cleanTerm } from '../../../contract/glossary.ts';
import { jobTerms, PROMPT_CHARS, recognitionPrompt, resumeTerms } from './prompt.ts';

describe('the recogniser prompt', () => {
  it.each<[string, string[][], number | undefined, string]>([
    ['user terms first, then the job, then the resume', [['灰度发布'], ['Kubernetes'], ['Redis']], undefined, '灰度发布、Kubernetes、Redis'],
    ['a term in two groups keeps its first place', [['Redis'], ['Kafka', 'Redis'], ['Redis', 'MySQL']], undefined, 'Redis、Kafka、MySQL'],
    ['spellings differing in case or width are one term, the first kept', [['kubernetes'], ['Kubernetes', 'ＲＥＤＩＳ'], ['redis']], undefined, 'kubernetes、ＲＥＤＩＳ'],
    ['blank terms and missing groups add nothing', [['', '  '], [], ['Vue']], undefined, 'Vue'],
    ['no terms at all give no prompt', [[], [], []], undefined, ''],
    ['line breaks and runs of blanks become one space', [['Spring\n  Boot', '\tgRPC\u0000 '], [], []], undefined, 'Spring Boot、gRPC'],
    ['cut before the term that would pass the bound, never inside one', [['Alpha', 'Beta'], ['Gamma'], []], 11, 'Alpha、Beta'],
    ['a term that fits exactly is kept', [['Alpha', 'Beta'], [], []], 10, 'Alpha、Beta'],
    ['the user terms beat the job and resume when the bound is reached', [['一二三四五'], ['Kafka'], ['Redis']], 5, '一二三四五'],
  ])('%s', (_name, groups, limit, prompt) => {
    expect(recognitionPrompt(groups, limit)).toBe(prompt);
  });

  it('stays within its bound however many terms there are', () => {
    const many = Array.from({ length: 200 }, (_, index) => `术语${index}`);
    const prompt = recognitionPrompt([many, many, many]);
    expect(prompt.length).toBeLessThanOrEqual(PROMPT_CHARS);
    expect(prompt.length).toBeGreaterThan(PROMPT_CHARS - 8);
    expect(prompt.startsWith('术语0、术语1、')).toBe(true);
  });

  it('cleans a term to one line', () => {
    expect(cleanTerm(' 分库\r\n分表\u2028 ')).toBe('分库 分表');
  });
});

describe('the words a take is likely to hold', () => {
  const job = (fields: Partial<JobRecord>): JobRecord => ({ id: 1, title: '工程师', jd_text: '', ...fields }) as JobRecord;

  it.each<[string, Partial<JobRecord>, string[]]>([
    ['the job keywords first, then the skills its text asks for', { skills: ['微服务'], jd_text: '熟悉 Go 与 Redis，了解 K8s。' }, ['微服务', 'Go', 'Redis', 'Kubernetes']],
    ['collaborators named in the JD are no skills', { jd_text: '与产品、设计协作，熟悉 MySQL。' }, ['MySQL']],
    ['a JD without known words gives none', { jd_text: '负责日常工作。' }, []],
  ])('%s', (_name, fields, terms) => {
    expect(jobTerms(job(fields))).toEqual(terms);
  });

  it('reads none from a missing job or resume', () => {
    expect(jobTerms(null)).toEqual([]);
    expect(resumeTerms(null)).toEqual([]);
  });

  it('reads the known skills anywhere in the resume', () => {
    const profile: StoredProfile = {
      name: '张三',
      custom_fields: [{ id: 'c1', title: '专业技能', value: '熟练使用 PostgreSQL、Docker' }],
      summary: '做过基于 Kafka 的异步对账',
    };
    expect(resumeTerms(profile).sort()).toEqual(['Docker', 'Kafka', 'PostgreSQL']);
  });
});
