import { describe, expect, it } from 'vitest';
import { normalizeEntries, profileCompleteness, readHonors, readProfile } from './index';

const ITEM_VALUES: Array<[string, unknown]> = [
  ['name', '张三'],
  ['mobile', '13800000000'],
  ['email', 'a@b.cn'],
  ['gender', '男'],
  ['birthdate', '1999-01-01'],
  ['avatar', 'data:image/jpeg;base64,AAAA'],
  ['target_title', '前端工程师'],
  ['intended_city', '上海'],
  ['expected_salary', '20k'],
  ['available_date', '随时到岗'],
  ['education', [{ name: '复旦大学' }]],
  ['work', [{ id: 'w1' }]],
  ['internship', ['实习']],
  ['projects', [{ content: '项目' }]],
  ['honors', ['PMP']],
  ['summary', '总结'],
];

describe('profileCompleteness', () => {
  const expected = [0, 6, 13, 19, 25, 31, 38, 44, 50, 56, 63, 69, 75, 81, 88, 94, 100];
  it.each(expected.map((percent, filled) => [filled, percent]))('%i filled items give %i%%', (filled, percent) => {
    const profile = Object.fromEntries(ITEM_VALUES.slice(0, filled));
    expect(profileCompleteness(profile)).toBe(percent);
  });

  it.each<[string, unknown, number]>([
    ['absent profile', undefined, 0],
    ['null profile', null, 0],
    ['a text instead of an object', '张三', 0],
    ['blank text', { name: '   \n\t' }, 0],
    ['title stands in for an empty target_title', { target_title: '', title: '产品经理' }, 6],
    ['title stands in for an absent target_title', { title: '产品经理' }, 6],
    ['target_title wins over title', { target_title: ' ', title: '产品经理' }, 0],
    ['list of blank texts', { honors: ['', ' '] }, 0],
    ['entry with only an id counts', { work: [{ id: 'x', name: '' }] }, 6],
    ['entry with only blank fields', { work: [{ name: '', content: ' ' }] }, 0],
    ['nested list inside an entry', { projects: [{ content: [' ', '细节'] }] }, 6],
    ['non-zero number', { name: 7 }, 6],
    ['zero and false', { name: 0, mobile: false }, 0],
    ['true', { summary: true }, 6],
    ['work_years and custom_fields do not count', { work_years: '1-3年', custom_fields: [{ id: 'c', title: 't' }] }, 0],
    ['unknown keys do not count', { education_entries: [{ name: '复旦' }] }, 0],
  ])('%s', (_label, profile, percent) => {
    expect(profileCompleteness(profile)).toBe(percent);
  });

  it('counts the four one-entry lists of a freshly read profile', () => {
    expect(profileCompleteness(readProfile({ name: '张三' }, '13800000000'))).toBe(38);
    expect(profileCompleteness(readProfile({ name: '张三' }, ''))).toBe(31);
    expect(profileCompleteness(readProfile(undefined))).toBe(25);
  });
});

describe('readProfile', () => {
  it('reads an empty or absent profile as empty values with one blank entry per list', () => {
    for (const stored of [undefined, null, {}, 'text', []]) {
      const profile = readProfile(stored);
      expect(profile.name).toBe('');
      expect(profile.honors).toEqual([]);
      expect(profile.custom_fields).toEqual([]);
      for (const list of [profile.education, profile.work, profile.internship, profile.projects]) {
        expect(list).toHaveLength(1);
        expect(list[0]).toMatchObject({ name: '', secondary: '', role: '', start_date: '', end_date: '', content: '' });
        expect(list[0].id).toMatch(/^[0-9a-f-]{36}$/);
      }
    }
  });

  it.each<[string, Record<string, unknown>, (p: ReturnType<typeof readProfile>) => unknown, unknown]>([
    ['education_entries before education', { education_entries: [{ school: 'A' }], education: [{ school: 'B' }] }, (p) => p.education[0].name, 'A'],
    ['empty education_entries text falls through', { education_entries: '', education: [{ school: 'B' }] }, (p) => p.education[0].name, 'B'],
    ['null work_entries falls through to experience', { work_entries: null, experience: [{ company: 'C' }] }, (p) => p.work[0].name, 'C'],
    ['work before experience', { work: [{ company: 'W' }], experience: [{ company: 'E' }] }, (p) => p.work[0].name, 'W'],
    ['an empty list counts as present', { education_entries: [], education: [{ school: 'B' }] }, (p) => p.education[0].name, ''],
    ['internship_entries', { internship_entries: [{ company: 'I' }] }, (p) => p.internship[0].name, 'I'],
    ['project_entries', { project_entries: [{ project_name: 'P' }], projects: [{ name: 'Q' }] }, (p) => p.projects[0].name, 'P'],
    ['title for target_title', { title: '后端' }, (p) => p.target_title, '后端'],
    ['target_title first', { target_title: '前端', title: '后端' }, (p) => p.target_title, '前端'],
    ['honor_entries first', { honor_entries: ['A'], honors: ['B'] }, (p) => p.honors, ['A']],
    ['certificates last', { certificates: [{ name: 'PMP' }, { name: '' }, '', 'CET6'] }, (p) => p.honors, ['PMP', 'CET6']],
    ['honours that are not a list', { honors: 'PMP' }, (p) => p.honors, []],
    ['numbers as text', { name: 42 }, (p) => p.name, '42'],
    ['falsy values as empty text', { name: 0, email: false }, (p) => [p.name, p.email], ['', '']],
    ['own mobile wins', { mobile: '139' }, (p) => p.mobile, '139'],
    ['custom fields kept', { custom_fields: [{ id: 'c1', title: '博客', value: 'x.cn' }] }, (p) => p.custom_fields, [{ id: 'c1', title: '博客', value: 'x.cn' }]],
    ['custom fields not a list', { custom_fields: { title: 'x' } }, (p) => p.custom_fields, []],
  ])('%s', (_label, stored, pick, value) => {
    expect(pick(readProfile(stored, '138'))).toEqual(value);
  });

  it('falls back to the user mobile only when the profile has none', () => {
    expect(readProfile({}, '13800000000').mobile).toBe('13800000000');
    expect(readProfile({ mobile: '' }, '13800000000').mobile).toBe('13800000000');
  });

  it('gives custom fields without an id a new one', () => {
    const [field] = readProfile({ custom_fields: [{ title: 't', value: 'v' }] }).custom_fields;
    expect(field.id).toMatch(/^[0-9a-f-]{36}$/);
  });
});

describe('normalizeEntries', () => {
  it('turns a text into one entry with the trimmed text as content', () => {
    const [entry, ...rest] = normalizeEntries('  负责前端开发  ');
    expect(rest).toEqual([]);
    expect(entry).toMatchObject({ name: '', secondary: '', role: '', content: '负责前端开发' });
  });

  it.each<[string, unknown]>([
    ['absent', undefined],
    ['blank text', '   '],
    ['empty list', []],
    ['a number', 5],
    ['an object', { name: 'x' }],
  ])('gives one blank entry for %s', (_label, value) => {
    const entries = normalizeEntries(value);
    expect(entries).toHaveLength(1);
    expect(entries[0]).toMatchObject({ name: '', secondary: '', role: '', start_date: '', end_date: '', content: '' });
  });

  it('reads the alternative member names of each element', () => {
    const entries = normalizeEntries([
      { id: 7, school: '复旦', major: '计算机', degree: '硕士', startDate: '2018-09-01', endDate: '2021-06-30', detail: '研究' },
      { company: '甲', department: '研发', position: '工程师', start_date: '2021-07-01', description: '开发' },
      { project_name: '乙', project_type: '平台', role: '负责人', responsibilities: ['设计', '编码', '上线'] },
      { title: '丙', industry: '金融', content: '', detail: '明细' },
      { name: '', school: '交大' },
    ]);
    expect(entries[0]).toEqual({
      id: '7', name: '复旦', secondary: '计算机', role: '硕士',
      start_date: '2018-09-01', end_date: '2021-06-30', content: '研究',
    });
    expect(entries[1]).toMatchObject({ name: '甲', secondary: '研发', role: '工程师', start_date: '2021-07-01', end_date: '', content: '开发' });
    expect(entries[2]).toMatchObject({ name: '乙', secondary: '平台', role: '负责人', content: '设计\n编码\n上线' });
    expect(entries[3]).toMatchObject({ name: '丙', secondary: '金融', content: '明细' });
    expect(entries[4].name).toBe('交大');
    expect(entries[1].id).toMatch(/^[0-9a-f-]{36}$/);
  });

  it('reads elements that are not objects as blank entries', () => {
    const entries = normalizeEntries(['文本', null, 3]);
    expect(entries).toHaveLength(3);
    for (const entry of entries) expect(entry).toMatchObject({ name: '', content: '' });
    expect(new Set(entries.map((entry) => entry.id)).size).toBe(3);
  });

  it('drops null lines of a content list instead of writing "null"', () => {
    expect(normalizeEntries([{ responsibilities: ['a', null, 'b'] }])[0].content).toBe('a\n\nb');
  });
});

describe('readHonors', () => {
  it.each<[unknown, string[]]>([
    [['PMP', { name: 'CET6' }, { title: 'x' }, '', null, 3], ['PMP', 'CET6', '3']],
    ['PMP', []],
    [undefined, []],
    [{ name: 'PMP' }, []],
  ])('%j gives %j', (value, honors) => {
    expect(readHonors(value)).toEqual(honors);
  });
});
