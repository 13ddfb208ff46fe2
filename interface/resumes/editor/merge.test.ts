import { describe, expect, it } from 'vitest';
import { mergeSmartFill } from './merge';
import { readProfile } from '../../service/profile';

function current() {
  const profile = readProfile({
    name: '原名', mobile: '13800000000', email: 'old@a.cn', target_title: '原岗位', avatar: 'data:old',
    education: [{ id: 'e1', school: '原学校' }], work: [{ id: 'w1', company: '原公司' }],
    honors: ['原证书'], summary: '原总结', custom_fields: [{ id: 'c1', title: '博客', value: 'x' }],
  });
  return profile;
}

describe('mergeSmartFill', () => {
  it('keeps every current value for an answer that brings nothing usable', () => {
    const before = current();
    const merged = mergeSmartFill(before, { name: '', mobile: null, email: 0, work: '', honors: 'PMP', summary: false });
    expect(merged).toEqual(before);
  });

  it('takes truthy plain values as text', () => {
    const merged = mergeSmartFill(current(), {
      name: '李四', mobile: 13900000000, gender: '男', birthdate: '1998-05-01', work_years: '3-5年',
      intended_city: '杭州', expected_salary: '25k', available_date: '随时到岗', summary: '新总结',
    });
    expect(merged).toMatchObject({
      name: '李四', mobile: '13900000000', email: 'old@a.cn', gender: '男', birthdate: '1998-05-01',
      work_years: '3-5年', intended_city: '杭州', expected_salary: '25k', available_date: '随时到岗', summary: '新总结',
    });
  });

  it.each<[string, Record<string, unknown>, string, string]>([
    ['avatar first', { avatar: 'a.png', resume_photo_url: 'b.png' }, 'avatar', 'a.png'],
    ['photo address when no avatar', { avatar: '', resume_photo_url: 'b.png' }, 'avatar', 'b.png'],
    ['target_title first', { target_title: '前端', title: '后端' }, 'target_title', '前端'],
    ['title when no target_title', { title: '后端' }, 'target_title', '后端'],
  ])('%s', (_label, answer, field, value) => {
    expect(mergeSmartFill(current(), answer)[field as 'avatar']).toBe(value);
  });

  it('replaces entry lists found through their keys and leaves the others', () => {
    const merged = mergeSmartFill(current(), {
      education_entries: [{ school: '新学校', major: '软件' }],
      experience: '在某公司负责后端',
      project_entries: [],
    });
    expect(merged.education).toHaveLength(1);
    expect(merged.education[0]).toMatchObject({ name: '新学校', secondary: '软件' });
    expect(merged.work[0]).toMatchObject({ name: '', content: '在某公司负责后端' });
    expect(merged.internship).toEqual(current().internship.map((entry) => ({ ...entry, id: merged.internship[0].id })));
    expect(merged.projects).toHaveLength(1);
    expect(merged.projects[0]).toMatchObject({ name: '', content: '' });
  });

  it('replaces honours only by a list, and never touches custom fields', () => {
    expect(mergeSmartFill(current(), { certificates: [{ name: 'PMP' }, 'CET6', ''] }).honors).toEqual(['PMP', 'CET6']);
    expect(mergeSmartFill(current(), { honors: [] }).honors).toEqual([]);
    expect(mergeSmartFill(current(), { honors: { name: 'PMP' } }).honors).toEqual(['原证书']);
    expect(mergeSmartFill(current(), { custom_fields: [] }).custom_fields).toEqual([{ id: 'c1', title: '博客', value: 'x' }]);
  });
});
