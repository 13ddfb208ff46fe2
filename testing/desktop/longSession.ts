// A long session in the real window: a signed-in user with data on every page, and one round that
// visits every page of the main window and opens and closes every dialog reachable from them.
// Shared by the desktop test (a few rounds) and the bench (a hundred rounds with memory figures).
import { makePdf, RESUME_PAGES } from '../pdfFixture';
import type { LocalService, SignedIn } from './localService';
import { until, type Session } from './webdriver';

export const MOBILE = '13700005555';

/** Something on the page: the first element matching `css`, whose text contains `text`, inside the dialog titled `dialog`. */
export interface Target {
  css: string;
  text?: string;
  dialog?: string;
  /** An image that has loaded. */
  loaded?: boolean;
}

export interface Step {
  name: string;
  click: Target;
  /** Shown once the step has done its work; with `gone`, no longer shown. */
  wait: Target;
  gone?: boolean;
  /** A page visited, or a dialog opened: what a round is counted in. */
  counts?: 'page' | 'dialog';
}

const nav = (label: string): Target => ({ css: `nav[aria-label="主导航"] button[aria-label="${label}"]` });
const button = (text: string, dialog?: string): Target => ({ css: 'button', text, dialog });
const dialogTitle = (title: string): Target => ({ css: '[role="dialog"] h2', text: title });

const visit = (name: string, click: Target, content: string | Target): Step => ({
  name,
  click,
  wait: typeof content === 'string' ? { css: content } : content,
  counts: 'page',
});

/** Opens a dialog with `open`, waits for `content` inside it, then closes it with its cross. */
function dialog(title: string, open: Target, content: Target = dialogTitle(title)): Step[] {
  return [
    { name: `open ${title}`, click: open, wait: content, counts: 'dialog' },
    { name: `close ${title}`, click: { css: 'button[aria-label="关闭"]', dialog: title }, wait: dialogTitle(title), gone: true },
  ];
}

const PAY = '微信支付';
const payContent: Target = { css: 'img[alt="微信支付二维码"]', dialog: PAY, loaded: true };

/** One round: every page of the main window, every dialog reachable from them. */
export const ROUND: Step[] = [
  visit('home', nav('首页'), '.dashboard-jobs .job-card'),
  ...dialog(PAY, { css: '.dashboard-benefits .benefits-product' }, payContent),

  visit('jobs', nav('岗位管理'), '.job-row'),
  { name: 'open 岗位详情', click: { css: '.job-row .job-card' }, wait: dialogTitle('岗位详情'), counts: 'dialog' },
  { name: 'edit from 岗位详情', click: button('编辑', '岗位详情'), wait: { css: '.job-editor-dialog input' }, counts: 'dialog' },
  { name: 'close 编辑目标岗位', click: { css: 'button[aria-label="关闭"]', dialog: '编辑目标岗位' }, wait: dialogTitle('编辑目标岗位'), gone: true },
  ...dialog('新建目标岗位', button('新建目标岗位'), { css: '.job-editor-dialog textarea' }),
  visit('smart answer', { css: '.job-quick-action', text: '智能回答' }, '.smart-page .smart-footer'),

  visit('resume', nav('我的简历'), { css: '.resume-files-panel button', text: '预览' }),
  ...dialog('人工优化简历', button('人工优化简历')),
  ...dialog('resume.pdf', button('预览'), { css: 'img[alt="简历第 3 页"]', dialog: 'resume.pdf', loaded: true }),
  ...dialog('AI 简历分析报告', button('AI 分析简历')),

  visit('match', nav('岗位匹配'), '.match-report'),

  visit('questions', nav('AI 面试题'), '.question-row'),
  ...dialog('新建面试题', button('自己出题')),
  ...dialog('面试题练习', { css: '.question-row' }),

  visit('interview', nav('模拟面试'), '.interview-setup .interview-start'),

  visit('records', nav('面试记录'), '.records-entry'),
  ...dialog('面试复盘', { css: '.records-entry' }, { css: '.modal-body', dialog: '面试复盘', text: '总体评价' }),

  visit('usage', nav('用量统计'), '.usage-feature-row'),
  ...dialog('订单记录', button('订单记录')),

  visit('settings', { css: '.sidebar-foot button[aria-label="设置"]' }, '.settings-profile'),
  ...dialog('编辑个人资料', button('编辑个人资料')),
  ...dialog('使用偏好', button('使用偏好')),
  ...dialog('知行岛隐私政策', button('隐私政策')),
  ...dialog('知行岛用户协议', button('用户协议')),
  { name: 'open 权益中心', click: { css: '.settings-pro-card' }, wait: { css: '.benefits-product', dialog: '权益中心' }, counts: 'dialog' },
  ...dialog(PAY, { css: '.benefits-product', dialog: '权益中心' }, payContent),
  { name: 'close 权益中心', click: { css: 'button[aria-label="关闭"]', dialog: '权益中心' }, wait: dialogTitle('权益中心'), gone: true },

  { name: 'open 通知中心', click: { css: 'button[aria-label="通知中心"]' }, wait: { css: 'aside.notice-centre .notice-row' }, counts: 'dialog' },
  { name: 'open a notice', click: { css: 'aside.notice-centre .notice-row' }, wait: { css: 'aside.notice-centre .notice-detail' } },
  { name: 'back to the notices', click: button('← 返回通知列表'), wait: { css: 'aside.notice-centre .notice-row' } },
  { name: 'close 通知中心', click: { css: 'aside.notice-centre button[aria-label="关闭"]' }, wait: { css: 'aside.notice-centre' }, gone: true },
];

export const PAGES_PER_ROUND = ROUND.filter((step) => step.counts === 'page').length;
export const DIALOGS_PER_ROUND = ROUND.filter((step) => step.counts === 'dialog').length;

// Runs one step inside the page: finds and clicks, then waits for its outcome; answers '' or what went wrong.
const STEP_SCRIPT = `
const [step, ms] = arguments;
const done = arguments[arguments.length - 1];
const find = (t, clickable) => {
  const roots = t.dialog
    ? [...document.querySelectorAll('[role="dialog"]')].filter((d) => d.querySelector('h2')?.textContent.trim() === t.dialog)
    : [document];
  for (const root of roots)
    for (const e of root.querySelectorAll(t.css))
      if ((!t.text || e.textContent.includes(t.text)) && !(clickable && e.disabled) && (!t.loaded || (e.complete && e.naturalWidth > 0))) return e;
  return null;
};
const trouble = () => {
  const failed = document.querySelector('.page-error, .message-banner');
  if (failed) return failed.textContent.trim();
  return (window.__longSessionErrors || []).join('; ');
};
const end = Date.now() + ms;
const target = find(step.click, true);
if (!target) return done('nothing to click for ' + step.name);
target.click();
const poll = () => {
  const problem = trouble();
  if (problem) return done(step.name + ': ' + problem);
  if (Boolean(find(step.wait)) !== Boolean(step.gone)) return done('');
  if (Date.now() > end) return done(step.name + ': timed out');
  setTimeout(poll, 15);
};
poll();
`;

/** Notes the page's uncaught errors, so that a step fails on one. */
export async function watchErrors(s: Session): Promise<void> {
  await s.execute(`
    if (!window.__longSessionErrors) {
      window.__longSessionErrors = [];
      addEventListener('error', (e) => window.__longSessionErrors.push(String(e.message)));
      addEventListener('unhandledrejection', (e) => window.__longSessionErrors.push(String(e.reason)));
    }`);
}

/** One round of every step; throws with the first step that did not do its work. */
export async function runRound(s: Session, stepMs = 20_000): Promise<void> {
  for (const step of ROUND) {
    const problem = await s.executeAsync<string>(STEP_SCRIPT, step, stepMs).catch(async (error: unknown) => {
      const prompt = await s.alertText().catch((e: unknown) => `unreadable: ${String(e)}`);
      return `${step.name}: ${String(error)}${prompt ? ` (a prompt is open: ${prompt})` : ''}`;
    });
    if (problem) throw new Error(problem);
  }
}

/** A user with a job, a resume file and profile, a match analysis, questions, a reviewed interview and a notice. */
export async function seedUser(service: LocalService): Promise<SignedIn> {
  const signedIn = await service.signIn(MOBILE);
  const { token } = signedIn;
  const job = await service.call<{ id: number }>(
    'jobs/',
    {
      title: '高级前端工程师',
      company: '知行科技',
      jd_text: '岗位职责：\n1. 负责前端架构设计与性能优化\n2. 带领团队完成核心业务迭代\n任职要求：\n1. 熟悉 React 与 TypeScript\n2. 有大型项目经验',
    },
    token,
  );
  const form = new FormData();
  form.append('file', new Blob([new Uint8Array(await makePdf(RESUME_PAGES))], { type: 'application/pdf' }), 'resume.pdf');
  form.append('name', 'resume.pdf');
  form.append('file_type', 'pdf');
  const resume = await service.call<{ id: number }>('resumes/', form, token);
  const text = RESUME_PAGES.join('\n');
  const profile = await service.call<Record<string, unknown>>('resumes/smart-fill/', { text }, token);
  // Complete enough that the resume analysis starts without asking first.
  const fuller = { ...profile, gender: '男', intended_city: '北京', expected_salary: '30k', available_date: '一个月内', summary: '五年前端经验，专注性能优化。' };
  await service.call(`resumes/${resume.id}/update-profile/`, { parsed_data: fuller, parsed_text: text }, token);
  await service.call('analyses/generate-match/', { job: job.id }, token);
  await service.call('questions/generate/', { job: job.id, count: 5 }, token);
  const interview = await service.call<{ id: number }>('interviews/', { job: job.id, interview_type: 'text' }, token);
  // A review judges what the service heard: the opening question, then the answer.
  await service.call(`interviews/${interview.id}/reply/`, { answer: '' }, token);
  await service.call(`interviews/${interview.id}/reply/`, { answer: '我主导了支付页面重构，首屏时间降低 40%，转化率提升 8%。' }, token);
  await service.call(`interviews/${interview.id}/finish/`, { duration_seconds: 300 }, token);
  await service.call('feedbacks/', { category: 'suggestion', content: '希望增加更多行业题库。' }, token);
  await devCall(service, '/dev/notices', { mobile: MOBILE, title: '欢迎使用知行岛', content: '祝你求职顺利。' });
  return signedIn;
}

async function devCall(service: LocalService, path: string, body: unknown): Promise<void> {
  const answer = await fetch(`http://127.0.0.1:${service.port}${path}`, {
    method: 'POST',
    headers: { 'content-type': 'application/json' },
    body: JSON.stringify(body),
  });
  const envelope = (await answer.json()) as { code: number; msg: string };
  if (envelope.code !== 2000) throw new Error(`${path}: ${envelope.msg}`);
}

/** Signs the seeded user into the window and waits for the main layout with its lists. */
export async function openSignedIn(s: Session, signedIn: SignedIn): Promise<void> {
  await s.signInWith(signedIn.token, signedIn.user);
  await until(
    async () => ((await s.execute<boolean>("return Boolean(document.querySelector('.dashboard-jobs .job-card'))")) ? true : undefined),
    'the main layout with its lists',
    60_000,
  );
  await watchErrors(s);
}
