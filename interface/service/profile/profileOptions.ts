// Option lists of the resume profile; the option text is the stored value.

export const GENDER_OPTIONS = ['男', '女', '其他'] as const;
export const GENDER_PLACEHOLDER = '请选择性别';

export const WORK_YEARS_OPTIONS = ['应届/在校', '1年以内', '1-3年', '3-5年', '5-10年', '10年以上'] as const;
export const WORK_YEARS_PLACEHOLDER = '请选择工作年限';

export const AVAILABILITY_OPTIONS = ['随时到岗', '一周内到岗', '两周内到岗', '一个月内到岗', '到岗时间不限'] as const;
export const AVAILABILITY_PLACEHOLDER = '请选择入职时间';

export type EntrySectionKey = 'education' | 'work' | 'internship' | 'projects';

export interface EntrySection {
  key: EntrySectionKey;
  title: string;
  /** Stored keys tried in order when a profile is read. */
  keys: readonly string[];
  labels: { name: string; secondary: string; role: string };
}

export const ENTRY_SECTIONS: readonly EntrySection[] = [
  {
    key: 'education',
    title: '教育背景',
    keys: ['education_entries', 'education'],
    labels: { name: '学校名称', secondary: '所学专业', role: '学历' },
  },
  {
    key: 'work',
    title: '工作经历',
    keys: ['work_entries', 'work', 'experience'],
    labels: { name: '公司名称', secondary: '部门 / 行业', role: '职位' },
  },
  {
    key: 'internship',
    title: '实习经历',
    keys: ['internship_entries', 'internship'],
    labels: { name: '公司名称', secondary: '部门 / 行业', role: '职位' },
  },
  {
    key: 'projects',
    title: '项目经历',
    keys: ['project_entries', 'projects'],
    labels: { name: '项目名称', secondary: '所属公司 / 项目类型', role: '参与角色' },
  },
];

export const HONOR_KEYS = ['honor_entries', 'honors', 'certificates'] as const;
export const TARGET_TITLE_KEYS = ['target_title', 'title'] as const;
