import fs from 'node:fs';
import path from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { JobRecord, NoticeRecord, ResumeRecord, UserRecord } from '../../../contract/records/index.ts';
import { SAMPLE_JD, textPdf } from '../../../testing/fixtures.ts';
import { startService, type TestService } from '../../../testing/service.ts';

describe('account, feedback and notices', () => {
  let service: TestService;
  beforeAll(async () => {
    service = await startService();
  });
  afterAll(() => service.close());

  it('updates the profile and refuses bad values', async () => {
    const token = await service.signIn('13200000001');
    const body = { nickname: '小张', gender: 1, email: 'a@b.cn', province: '上海', city: '上海' };
    expect((await service.call<UserRecord>('POST', 'update_wxuser_info/', body, token)).data).toMatchObject({ ...body, mobile: '13200000001' });
    for (const [bad, msg] of [
      [{ nickname: 'x'.repeat(10000) }, '昵称不能超过 30 个字符'],
      [{ gender: 3 }, '性别需在 0 到 2 之间'],
      [{ gender: '1' }, null],
      [{ email: 'not-an-email' }, '请输入正确的邮箱地址'],
    ] as const) {
      const answer = await service.call('POST', 'update_wxuser_info/', { ...body, ...bad }, token);
      if (msg) expect(answer.msg).toBe(msg);
      else expect(answer.code).toBe(2000);
    }
    expect((await service.call<UserRecord>('POST', 'phone_login/', { mobile: '13200000001', sms_code: '246810' })).data.nickname).toBe('小张');
  });

  it('answers the agreements without sign-in', async () => {
    for (const id of ['privacy', 'terms']) {
      const answer = await service.call<{ title: string; content: string }>('GET', `agreements/${id}/`);
      expect(answer.data.title).toMatch(/^知行岛/);
      expect(answer.data.content.length).toBeGreaterThan(200);
    }
    expect((await service.call('GET', 'agreements/constructor/')).status).toBe(404);
  });

  it('answers a feedback as a notice, which opens as read and can be deleted', async () => {
    const token = await service.signIn('13200000002');
    const other = await service.signIn('13200000003');
    expect((await service.call('POST', 'feedbacks/', { category: 'suggestion', content: '   ' }, token)).msg).toBe('请输入反馈内容');
    expect((await service.call('POST', 'feedbacks/', { category: 'suggestion', content: '希望增加群面 😀' }, token)).code).toBe(2000);
    const reply = await service.call<NoticeRecord>('POST', '/dev/feedbacks/reply', { mobile: '13200000002', content: '已收到，下个版本支持。' });
    expect(reply.data).toMatchObject({ is_read: false, notice_type: '反馈回复' });
    expect(reply.data.content).toContain('希望增加群面 😀');
    const notices = (await service.call<NoticeRecord[]>('GET', 'notices/', undefined, token)).data;
    expect(notices.map((notice) => notice.id)).toEqual([reply.data.id]);
    expect((await service.call('GET', `notices/${reply.data.id}/`, undefined, other)).status).toBe(404);
    expect((await service.call('DELETE', `notices/${reply.data.id}/`, undefined, other)).status).toBe(404);
    expect((await service.call<NoticeRecord>('GET', `notices/${reply.data.id}/`, undefined, token)).data.is_read).toBe(true);
    expect((await service.call('DELETE', `notices/${reply.data.id}/`, undefined, token)).code).toBe(2000);
    expect((await service.call<NoticeRecord[]>('GET', 'notices/', undefined, token)).data).toEqual([]);
    expect((await service.call('POST', '/dev/feedbacks/reply', { mobile: '13200000003', content: '无' })).status).toBe(404);
  });

  it('deletes the account with everything of it, files included, and ends its token at once', async () => {
    const token = await service.signIn('13200000004');
    const keeper = await service.signIn('13200000005');
    const job = (await service.call<JobRecord>('POST', 'jobs/', { title: '前端', jd_text: SAMPLE_JD }, token)).data;
    const form = new FormData();
    form.append('file', new Blob([new Uint8Array(textPdf(['resume']))]), 'cv.pdf');
    form.append('name', 'cv.pdf');
    form.append('file_type', 'pdf');
    const upload = await fetch(`${service.base}/api/app/resumes/`, { method: 'POST', headers: { Authorization: `JWT ${token}` }, body: form });
    const resume = ((await upload.json()) as { data: ResumeRecord }).data;
    await service.call('POST', 'questions/generate/', { job: job.id, category: 'frequent', count: 5 }, token);
    const interview = (await service.call<{ id: number }>('POST', 'interviews/', { job: job.id, interview_type: 'text' }, token)).data;
    await service.call('POST', `interviews/${interview.id}/reply/`, { answer: '' }, token);
    await service.call('POST', 'payments/create/', { product_id: 'minutes_50' }, token);
    await service.call('POST', 'feedbacks/', { content: '反馈内容五个字' }, token);
    await service.call('POST', '/dev/notices', { mobile: '13200000004', title: '欢迎', content: '欢迎使用' });
    await service.call('POST', '/dev/notices', { mobile: '13200000005', title: '欢迎', content: '欢迎使用' });

    expect((await service.call('POST', 'delete_account/', { confirmation: 'delete' }, token)).msg).toBe('请输入 DELETE 确认注销账号');
    expect((await service.call('POST', 'delete_account/', {}, token)).status).toBe(400);
    expect((await service.call('POST', 'delete_account/', { confirmation: 'DELETE' }, token)).code).toBe(2000);

    expect(await service.call('GET', 'jobs/', undefined, token)).toMatchObject({ status: 401, code: 4001 });
    expect((await fetch(`${service.base}${resume.file_url}`)).status).toBe(404);
    expect(fs.readdirSync(path.join(service.dataDir, 'files'))).toEqual([]);
    const fresh = await service.signIn('13200000004');
    for (const list of ['jobs/', 'resumes/', 'questions/', 'interviews/', 'analyses/', 'notices/', 'payments/']) {
      expect((await service.call('GET', list, undefined, fresh)).data).toEqual([]);
    }
    expect((await service.call<{ total: number }>('GET', 'analyses/token-usage/', undefined, fresh)).data.total).toBe(0);
    expect((await service.call('GET', 'jobs/', undefined, token)).status).toBe(401);
    expect((await service.call<NoticeRecord[]>('GET', 'notices/', undefined, keeper)).data).toHaveLength(1);
  });
});
