import fs from 'node:fs';
import path from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { OptimizeProfileAnswer, ResumeProfile, ResumeRecord } from '../../../contract/records/resumes.ts';
import { JPG_BYTES, PNG_BYTES, textPdf } from '../../../testing/fixtures.ts';
import { startService, type TestService } from '../../../testing/service.ts';

const RESUME_TEXT = [
  '张三',
  '电话：13912345678 | 邮箱：zhangsan@example.com | 性别：男',
  '求职意向：前端工程师',
  '意向城市：上海',
  '教育背景',
  '2015.09 - 2019.06 复旦大学 计算机科学 本科',
  '工作经历',
  '2019.07 - 至今 星河科技 前端工程师',
  '负责 React 组件库建设，页面性能提升 40%',
  '项目经历',
  '2021.03 - 2022.01 数据可视化平台 技术负责人',
  '主导 TypeScript 重构，覆盖 30 个业务模块',
  '专业技能',
  'React、TypeScript、Node.js',
  '荣誉证书',
  '英语六级、优秀员工',
  '自我评价',
  '热爱前端，注重工程质量。',
].join('\n');

describe('resumes', () => {
  let service: TestService;
  let alice: string;
  let bob: string;
  const upload = async (token: string, bytes: Buffer, name: string, fileType?: string) => {
    const form = new FormData();
    form.append('file', new Blob([new Uint8Array(bytes)]), name);
    form.append('name', name);
    if (fileType !== undefined) form.append('file_type', fileType);
    const response = await fetch(`${service.base}/api/app/resumes/`, { method: 'POST', headers: { Authorization: `JWT ${token}` }, body: form });
    return { status: response.status, ...((await response.json()) as object) } as { status: number; code: number; msg: string; data: ResumeRecord };
  };
  const stored = () => fs.readdirSync(path.join(service.dataDir, 'files'));

  beforeAll(async () => {
    service = await startService();
    alice = await service.signIn('13600000001');
    bob = await service.signIn('13600000002');
  });
  afterAll(() => service.close());

  it.each([
    ['an empty file', Buffer.alloc(0), 'cv.pdf', 'pdf', 400, '简历文件内容为空'],
    ['a file over 20 MB', Buffer.concat([Buffer.from('%PDF'), Buffer.alloc(20 * 1024 * 1024 - 3)]), 'cv.pdf', 'pdf', 413, '简历文件不能超过 20MB'],
    ['a Word file', Buffer.from('PK\u0003\u0004'), 'cv.docx', 'docx', 400, '文件格式不支持，只能上传 PDF、PNG、JPG'],
    ['a PNG named .jpg', PNG_BYTES, 'photo.jpg', 'jpg', 400, '文件内容与扩展名不一致，请选择真实的 PDF、PNG 或 JPG 文件'],
    ['text named .pdf', Buffer.from('hello world'), 'cv.pdf', 'pdf', 400, '文件内容与扩展名不一致，请选择真实的 PDF、PNG 或 JPG 文件'],
    ['a name without extension', PNG_BYTES, 'resume', undefined, 400, '文件格式不支持，只能上传 PDF、PNG、JPG'],
  ])('refuses %s and stores nothing', async (_case, bytes, name, fileType, status, msg) => {
    expect(await upload(bob, bytes, name, fileType)).toMatchObject({ status, msg });
    expect((await service.call<ResumeRecord[]>('GET', 'resumes/', undefined, bob)).data).toEqual([]);
    expect(stored()).toEqual([]);
  });

  it('refuses a JSON body and an upload without a file', async () => {
    expect((await service.call('POST', 'resumes/', { name: 'x' }, bob)).msg).toBe('请以文件上传表单提交简历');
    const form = new FormData();
    form.append('name', 'cv.pdf');
    const response = await fetch(`${service.base}/api/app/resumes/`, { method: 'POST', headers: { Authorization: `JWT ${bob}` }, body: form });
    expect(await response.json()).toMatchObject({ msg: '请选择要上传的简历文件' });
  });

  it('stores a PDF with its text and serves it at an unguessable address without sign-in', async () => {
    const pdf = textPdf(['Zhang San', 'Frontend engineer with React and TypeScript']);
    const answer = await upload(alice, pdf, 'CV.PDF', 'PDF');
    expect(answer.data).toMatchObject({ name: 'CV.PDF', file_type: 'PDF', status: 'uploaded' });
    expect(answer.data.parsed_text).toContain('Frontend engineer with React and TypeScript');
    expect(answer.data.file_url).toMatch(/^\/files\/[0-9a-f]{32}\/CV\.PDF$/);
    const file = await fetch(`${service.base}${answer.data.file_url}`);
    expect(file.headers.get('content-type')).toBe('application/pdf');
    expect(Buffer.from(await file.arrayBuffer()).equals(pdf)).toBe(true);
    const guessed = answer.data.file_url!.replace(/\/files\/[0-9a-f]{32}/, `/files/${'0'.repeat(32)}`);
    expect((await fetch(`${service.base}${guessed}`)).status).toBe(404);
  });

  it('replaces the previous file, keeps the online profile, and marks images as waiting for OCR', async () => {
    const first = await upload(alice, JPG_BYTES, 'photo.jpg', 'jpg');
    await service.call('POST', `resumes/${first.data.id}/update-profile/`, { parsed_data: { name: '张三' }, parsed_text: '张三' }, alice);
    const second = await upload(alice, PNG_BYTES, 'scan.png', 'png');
    expect(second.data).toMatchObject({ status: 'uploaded', parsed_text: '等待OCR', parsed_data: { name: '张三' } });
    expect((await service.call<ResumeRecord[]>('GET', 'resumes/', undefined, alice)).data).toHaveLength(1);
    expect(stored()).toHaveLength(1);
    expect((await fetch(`${service.base}${first.data.file_url}`)).status).toBe(404);
  });

  it('fills a profile from resume text by rules', async () => {
    const answer = await service.call<ResumeProfile>('POST', 'resumes/smart-fill/', { text: RESUME_TEXT }, alice);
    expect(answer.data).toMatchObject({
      name: '张三',
      mobile: '13912345678',
      email: 'zhangsan@example.com',
      gender: '男',
      target_title: '前端工程师',
      intended_city: '上海',
      honors: ['英语六级', '优秀员工'],
      summary: '热爱前端，注重工程质量。',
    });
    expect(answer.data.education[0]).toMatchObject({ name: '复旦大学', secondary: '计算机科学', role: '本科', start_date: '2015-09-01', end_date: '2019-06-01' });
    expect(answer.data.work[0]).toMatchObject({ name: '星河科技', role: '前端工程师', start_date: '2019-07-01', end_date: '', content: '负责 React 组件库建设，页面性能提升 40%' });
    expect(answer.data.projects[0]).toMatchObject({ name: '数据可视化平台', role: '技术负责人' });
    expect(answer.data).not.toHaveProperty('internship');
    expect(answer.data.custom_fields[0]).toMatchObject({ title: '专业技能', value: 'React、TypeScript、Node.js' });
    expect(Object.keys(answer.data)).toHaveLength(17);
    expect((await service.call('POST', 'resumes/smart-fill/', { text: '太短了' }, alice)).msg).toBe('简历文字太少，无法识别');
  });

  it.each([
    ['no number, lists or honours', '李四\n意向城市：杭州\n热爱产品设计，关注用户体验和数据分析。', {}],
    ['a number of its own', '李四\n电话：13912345678\n意向城市：杭州\n热爱产品设计，关注用户体验。', { mobile: '13912345678' }],
    ['an honours heading without honours', '李四\n意向城市：杭州\n荣誉证书\n、\n工作经历\n2019.07 - 至今 星河科技 产品经理', {
      work: [expect.objectContaining({ name: '星河科技', role: '产品经理' })],
    }],
  ])('leaves out of a fill what the text does not hold: %s', async (_case, text, found) => {
    const answer = await service.call<Record<string, unknown>>('POST', 'resumes/smart-fill/', { text }, alice);
    expect(answer.data).toMatchObject({ name: '李四', intended_city: '杭州', ...found });
    // Alice's own account number is not the resume's.
    for (const key of ['mobile', 'education', 'work', 'internship', 'projects', 'honors']) {
      if (!(key in found)) expect(answer.data).not.toHaveProperty(key);
    }
  });

  it('keeps the resume and its id when a file replaces another; only a parse marks it parsed', async () => {
    const carol = await service.signIn('13600000003');
    const online = await service.call<ResumeRecord>('POST', 'resumes/create-online/', { parsed_data: { name: '王五' } }, carol);
    const uploaded = await upload(carol, textPdf(['Wang Wu', 'Product manager']), 'cv.pdf', 'pdf');
    expect(uploaded.data).toMatchObject({ id: online.data.id, status: 'uploaded', parsed_data: { name: '王五' } });
    const saved = await service.call<ResumeRecord>('POST', `resumes/${online.data.id}/update-profile/`, { parsed_data: { name: '王五五' } }, carol);
    expect(saved.data).toMatchObject({ status: 'uploaded', parsed_data: { name: '王五五' } });
    const replaced = await upload(carol, PNG_BYTES, 'scan.png', 'png');
    expect(replaced.data).toMatchObject({ id: online.data.id, status: 'uploaded', parsed_data: { name: '王五五' } });
    const parsed = await service.call<ResumeRecord>(
      'POST', `resumes/${online.data.id}/update-profile/`, { parsed_data: { name: '王五' }, parsed_text: 'Wang Wu' }, carol);
    expect(parsed.data).toMatchObject({ status: 'completed', parsed_text: 'Wang Wu' });
    expect((await service.call<ResumeRecord[]>('GET', 'resumes/', undefined, carol)).data).toHaveLength(1);
  });

  it('keeps an online resume for a user without a file, and guards it from other users', async () => {
    const created = await service.call<ResumeRecord>('POST', 'resumes/create-online/', { parsed_data: { name: '李四' } }, bob);
    expect(created.data).toMatchObject({ file_url: '', parsed_data: { name: '李四' } });
    expect((await service.call('POST', `resumes/${created.data.id}/update-profile/`, { parsed_data: { name: 'x' } }, alice)).status).toBe(404);
    expect((await service.call('POST', `resumes/${created.data.id}/update-profile/`, { parsed_data: 'x' }, bob)).msg).toBe('简历内容格式不正确');
    expect((await service.call<ResumeRecord[]>('GET', 'resumes/', undefined, bob)).data[0].parsed_data).toEqual({ name: '李四' });
  });

  it('analyses the profile, rewrites a text and takes an optimisation order', async () => {
    const report = await service.call<{ score: number; highlights: string[]; issues: string[]; suggestions: string[] }>(
      'POST', 'resumes/analyze-text/', { text: JSON.stringify({ name: '张三', summary: '主导项目，提升 30%' }) }, alice);
    expect(report.data.score).toBeGreaterThan(0);
    expect(report.data.issues.length + report.data.suggestions.length).toBeGreaterThan(0);
    const rewritten = await service.call<OptimizeProfileAnswer>(
      'POST', 'resumes/optimize-profile/', { profile: { sections: [{ title: '详细内容', content: '负责前端开发\n参与了性能优化，提升 20%' }] } }, alice);
    // The role stays as written and what the text lacks stands beside it, not in it.
    expect(rewritten.data).toEqual({
      sections: [{ title: '详细内容', content: '- 负责前端开发。\n- 参与了性能优化，提升 20%。' }],
      suggestions: ['“负责前端开发”没有写明结果：如有真实数据，可补充规模、用时或效果', '“参与了性能优化，提升 20%”写的是参与：可写清你本人负责的部分和做法'],
    });
    const order = { service_type: 'full', work_experience: '1-3年', contact_mobile: '139 1234 5678', contact_wechat: 'wx', requirement: '优化项目经历' };
    expect((await service.call('POST', 'resume-optimizations/', order, alice)).code).toBe(2000);
    expect((await service.call('POST', 'resume-optimizations/', { ...order, contact_mobile: '1391234' }, alice)).msg).toBe('请输入正确的联系手机号');
    expect((await service.call('POST', 'resume-optimizations/', { ...order, contact_wechat: ' ' }, alice)).msg).toBe('请输入微信号');
  });
});
