// Two service processes on one PostgreSQL database, one signing secret and one files directory, as a
// deployment runs them behind a load balancer: whatever one instance stored, the other one knows.
import { randomBytes } from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import pg from 'pg';
import { afterAll, beforeAll, describe, expect, it, vi } from 'vitest';
import type { InterviewRecord, InterviewReply, JobRecord, QuestionRecord, ResumeRecord } from '../../contract/records/index.ts';
import { callService, codeInLog, codeSentBy, spawnService, started, type ChildService } from '../../testing/childService.ts';
import { textPdf } from '../../testing/fixtures.ts';
import { freshDatabaseUrl } from '../../testing/postgresCluster.ts';
import type { Answer } from '../../testing/service.ts';


const CODE_ENDED = '验证码错误次数过多，请重新获取验证码';
const MOBILE_DAILY_LIMIT = 3;

describe('two instances on one database', () => {
  const secret = randomBytes(36).toString('base64url');
  const dirs: string[] = [];
  const tempDir = (name: string) => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), `qurel-instances-${name}-`));
    dirs.push(dir);
    return dir;
  };
  let databaseUrl: string;
  let filesDir: string;
  let one: ChildService;
  let two: ChildService;

  const call = <T>(service: ChildService, method: string, route: string, body?: unknown, token?: string) => callService<T>(service, method, route, { body, token });
  // Ages the last code past the resend interval, as a minute's wait would.
  const resendIntervalPassed = async (mobile: string) => {
    const client = new pg.Client({ connectionString: databaseUrl });
    await client.connect();
    try {
      await client.query('UPDATE sms_codes SET sent_at = sent_at - 60000 WHERE mobile = $1', [mobile]);
    } finally {
      await client.end();
    }
  };
  const otherThan = (code: string) => (code === '000000' ? '111111' : '000000');

  const signIn = async (sender: ChildService, receiver: ChildService, mobile: string) => {
    expect((await call(sender, 'POST', 'send_phone_sms_code/', { mobile })).code).toBe(2000);
    const answer = await call<{ token: { access: string } }>(receiver, 'POST', 'phone_login/', { mobile, sms_code: await codeSentBy(sender, mobile) });
    expect(answer.code).toBe(2000);
    return answer.data.token.access;
  };

  beforeAll(async () => {
    databaseUrl = await freshDatabaseUrl();
    filesDir = tempDir('files');
    const start = async () => {
      const outcome = await spawnService(tempDir('data'), {
        LOCAL_SERVICE_DATABASE_URL: databaseUrl,
        LOCAL_SERVICE_JWT_SECRET: secret,
        LOCAL_SERVICE_FILES: filesDir,
        LOCAL_SERVICE_SMS_CODE: '',
        LOCAL_SERVICE_SMS_DAILY_PER_MOBILE: String(MOBILE_DAILY_LIMIT),
      });
      if (!started(outcome)) throw new Error(`an instance did not start: ${outcome.output}`);
      return outcome;
    };
    // Both meet the empty database at once, as instances started together do.
    [one, two] = await Promise.all([start(), start()]);
  }, 60_000);

  afterAll(async () => {
    await Promise.all([one?.kill(), two?.kill()]);
    for (const dir of dirs) fs.rmSync(dir, { recursive: true, force: true });
  });

  it('name the database in their log without its password, and never the secret', () => {
    const password = decodeURIComponent(new URL(databaseUrl).password);
    for (const service of [one, two]) {
      expect(service.output()).toContain(`数据库 ${new URL(databaseUrl).protocol}//postgres:***@127.0.0.1:`);
      expect(service.output()).not.toContain(password);
      expect(service.output()).not.toContain(secret);
    }
  });

  it('accept on one the code sent through the other, once, and the token on both', async () => {
    const mobile = '13800000001';
    expect((await call(one, 'POST', 'send_phone_sms_code/', { mobile })).code).toBe(2000);
    const code = await codeSentBy(one, mobile);
    expect(code).toMatch(/^\d{6}$/);
    // The resend interval holds across instances too.
    expect(await call(two, 'POST', 'send_phone_sms_code/', { mobile })).toMatchObject({ status: 429 });
    expect(codeInLog(two, mobile)).toBe('');

    const login = await call<{ token: { access: string } }>(two, 'POST', 'phone_login/', { mobile, sms_code: code });
    expect(login.code).toBe(2000);
    expect((await call(one, 'POST', 'phone_login/', { mobile, sms_code: code })).status).toBe(400);

    const token = login.data.token.access;
    const job = await call<JobRecord>(one, 'POST', 'jobs/', { title: '前端工程师', jd_text: '负责前端开发' }, token);
    expect(job.code).toBe(2000);
    expect((await call<JobRecord>(two, 'GET', `jobs/${job.data.id}/`, undefined, token)).data).toMatchObject({ title: '前端工程师' });
  });

  it('count wrong codes across both and end the code on both; a new code works through either', async () => {
    const mobile = '13800000002';
    expect((await call(two, 'POST', 'send_phone_sms_code/', { mobile })).code).toBe(2000);
    const code = await codeSentBy(two, mobile);
    for (const [n, service] of [one, two, one, two, one].entries()) {
      const msg = n < 4 ? '验证码错误，请重新输入' : CODE_ENDED;
      expect(await call(service, 'POST', 'phone_login/', { mobile, sms_code: otherThan(code) })).toMatchObject({ status: 400, msg });
    }
    for (const service of [one, two]) {
      expect(await call(service, 'POST', 'phone_login/', { mobile, sms_code: code })).toMatchObject({ status: 400, msg: CODE_ENDED });
    }
    await resendIntervalPassed(mobile);
    expect((await call(one, 'POST', 'send_phone_sms_code/', { mobile })).code).toBe(2000);
    const fresh = await vi.waitFor(() => {
      const sent = codeInLog(one, mobile);
      if (!sent) throw new Error(`no new code sent to ${mobile} in the log yet`);
      return sent;
    });
    expect((await call(two, 'POST', 'phone_login/', { mobile, sms_code: fresh })).code).toBe(2000);
  });

  it("count a number's codes across both against its daily limit", async () => {
    const mobile = '13800000006';
    for (let n = 0; n < MOBILE_DAILY_LIMIT; n += 1) {
      expect((await call(n % 2 === 0 ? one : two, 'POST', 'send_phone_sms_code/', { mobile })).code).toBe(2000);
      await resendIntervalPassed(mobile);
    }
    for (const service of [two, one]) {
      expect(await call(service, 'POST', 'send_phone_sms_code/', { mobile })).toMatchObject({ status: 429, msg: '该手机号今日获取验证码次数已达上限，请明天再试' });
    }
  });

  it('lose none of 200 writes sent through both at once', async () => {
    const token = await signIn(one, two, '13800000003');
    const writes = Array.from({ length: 200 }, (_, n) => ({
      service: n % 2 === 0 ? one : two,
      kind: n % 4 < 2 ? 'jobs' : 'questions',
      marker: `写入 ${n}`,
    }));
    const answers = await Promise.all(
      writes.map(({ service, kind, marker }) =>
        call<{ id: number }>(service, 'POST', `${kind}/`, kind === 'jobs' ? { title: marker, jd_text: `${marker} 的职位描述` } : { content: marker }, token),
      ),
    );
    expect(answers.filter((answer) => answer.code !== 2000)).toEqual([]);
    expect(new Set(answers.map((answer, n) => `${writes[n]!.kind}:${answer.data.id}`)).size).toBe(200);

    for (const service of [one, two]) {
      const jobs = (await call<JobRecord[]>(service, 'GET', 'jobs/', undefined, token)).data;
      const questions = (await call<QuestionRecord[]>(service, 'GET', 'questions/', undefined, token)).data;
      const stored = [...jobs.map((job) => job.title), ...questions.map((question) => question.content)];
      expect(stored.sort()).toEqual(writes.map((write) => write.marker).sort());
    }
  }, 60_000);

  it('serve through one a file uploaded through the other', async () => {
    const token = await signIn(two, one, '13800000004');
    const pdf = textPdf(['Li Si', 'Backend engineer']);
    const form = new FormData();
    form.append('file', new Blob([new Uint8Array(pdf)]), 'cv.pdf');
    form.append('name', 'cv.pdf');
    const response = await fetch(`${one.base}/api/app/resumes/`, { method: 'POST', headers: { Authorization: `JWT ${token}` }, body: form });
    const uploaded = (await response.json()) as Answer<ResumeRecord>;
    expect(uploaded.code).toBe(2000);

    const served = await fetch(`${two.base}${uploaded.data.file_url}`);
    expect(served.status).toBe(200);
    expect(Buffer.from(await served.arrayBuffer()).equals(pdf)).toBe(true);
    expect(fs.readdirSync(filesDir)).toHaveLength(1);
  }, 60_000);

  it('carry an interview from one to the other: created, answered and finished on either', async () => {
    const token = await signIn(one, one, '13800000005');
    const job = await call<JobRecord>(two, 'POST', 'jobs/', { title: '产品经理', jd_text: '负责需求分析\n熟悉数据分析' }, token);
    const interview = await call<InterviewRecord>(one, 'POST', 'interviews/', { job: job.data.id, interview_type: 'text' }, token);
    expect(interview.code).toBe(2000);
    const id = interview.data.id;
    const reply = (service: ChildService, answer: string) =>
      call<InterviewReply>(service, 'POST', `interviews/${id}/reply/`, { answer, planned_minutes: 20, elapsed_seconds: 0, answer_detail: '标准' }, token);
    const answers = ['我做过需求分析，先访谈用户，再整理优先级，最后推动上线，留存提升了 5%。', '还有一个数据分析的项目。'];
    for (const [service, answer] of [[two, ''], [one, answers[0]!], [two, answers[1]!]] as const) {
      expect((await reply(service, answer)).code).toBe(2000);
    }
    const finished = await call<InterviewRecord>(one, 'POST', `interviews/${id}/finish/`, {}, token);
    expect(finished.data).toMatchObject({ status: 'completed' });
    expect(finished.data.transcript!.filter((message) => message.role === 'user').map((message) => message.content)).toEqual(answers);
    expect((await call<InterviewRecord>(two, 'GET', `interviews/${id}/`, undefined, token)).data).toEqual(finished.data);
  });
});
