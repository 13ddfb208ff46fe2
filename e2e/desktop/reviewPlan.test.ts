// The review plan in the real window: a practice scored below 60 waits until the next day, and when the
// window's clock reads a day on, the dashboard's "今日复习" counts it and its button opens its practice.
import { spawnSync } from 'node:child_process';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { expect, it } from 'vitest';
import { QUESTIONS } from '../../testing/eval/answers.ts';
import { windowWithService } from '../../testing/desktop/localService';
import { ROOT, until, type Session } from '../../testing/desktop/webdriver';

const SMS_CODE = '864207';
const MOBILE = '13700007777';
const DAY = 24 * 3600 * 1000;
const INTRO = QUESTIONS[0];

const SCREENS = join(ROOT, 'test-results/screens');

const desktop = windowWithService(SMS_CODE);

/** The X screen the window is on, to look at afterwards; a machine without ImageMagick's `import` keeps none. */
function screenshot(name: string): void {
  mkdirSync(SCREENS, { recursive: true });
  spawnSync('import', ['-window', 'root', join(SCREENS, name)], { timeout: 20_000 });
}

const panelText = (s: Session) => s.execute<string>("return document.querySelector('[aria-label=\"今日复习\"]')?.textContent ?? ''");

/** The page's clock `ms` ahead, as a clock of the machine would read later: only the reading of "now" moves. */
const movePageClock = (s: Session, ms: number) =>
  s.execute(
    `const Real = Date;
     const shift = arguments[0];
     class Later extends Real {
       constructor(...args) { if (args.length === 0) super(Real.now() + shift); else super(...args); }
       static now() { return Real.now() + shift; }
     }
     window.Date = Later;`,
    ms,
  );

const goTo = (s: Session, label: string) => s.clickButton(label, "document.querySelector('nav[aria-label=\"主导航\"]')");

it('counts a weak practice due a day later on the dashboard and opens its practice from there', async () => {
  const { token, user } = await desktop.service.signIn(MOBILE);
  const job = await desktop.service.call<{ id: number }>('jobs/', { title: 'Java 后端工程师', company: '知行科技', jd_text: '负责交易系统后端开发，熟悉 Java 与 MySQL。' }, token);
  const question = await desktop.service.call<{ id: number }>('questions/', { job: job.id, category: 'predicted', importance: 1, content: INTRO.content, answer_guide: '' }, token);
  const analysis = await desktop.service.call<{ score: number }>(`questions/${question.id}/analyze-answer/`, { answer: '不知道。' }, token);
  expect(analysis.score).toBeLessThan(60);

  const s = await desktop.open();
  await s.signInWith(token, user);
  await until(async () => ((await panelText(s)).includes('今天的复习都完成了') ? true : undefined), 'the panel with nothing due', 30_000);
  expect(await panelText(s)).toMatch(/下一道 明天 \d\d:\d\d 到期 · 计划中共 1 道/);
  expect(await s.execute('return [...document.querySelectorAll("button")].some((b) => b.textContent.trim() === "开始复习")')).toBe(false);

  await movePageClock(s, DAY + 60_000);
  expect(await goTo(s, '岗位管理')).toBe(true);
  await until(async () => ((await s.execute<string>("return document.querySelector('.top-bar-title h1')?.textContent ?? ''")) === '岗位管理' ? true : undefined), 'the jobs page');
  expect(await goTo(s, '首页')).toBe(true);
  await until(async () => ((await panelText(s)).includes('道题待复习') && (await panelText(s)).includes(INTRO.content) ? true : undefined), 'the due item', 30_000);
  expect(await s.execute<string>("return document.querySelector('.dashboard-review-count strong').textContent")).toBe('1');
  await s.execute("document.querySelector('[aria-label=\"今日复习\"]').scrollIntoView({ block: 'center' })");
  screenshot('review-plan-desktop-dashboard.png');

  expect(await s.clickButton('开始复习', "document.querySelector('[aria-label=\"今日复习\"]')")).toBe(true);
  const dialog = await until(
    async () => {
      const text = await s.execute<string>("return document.querySelector('[role=\"dialog\"]')?.textContent ?? ''");
      return text.includes(INTRO.content) && text.includes('已到期') ? text : undefined;
    },
    'the practice of the due question',
    30_000,
  );
  expect(dialog).toContain('第 1 / 5 轮 · 间隔 1 天');
  expect(dialog).toContain(`${analysis.score} 分`);
  expect(await s.execute<string>("return document.querySelector('select[aria-label=\"所属岗位\"]').value")).toBe(String(job.id));
  // Looked at once the dialog has faded in.
  await until(async () => ((await s.execute<boolean>("return document.getAnimations().length === 0")) ? true : undefined), 'the dialog to settle');
  screenshot('review-plan-desktop-practice.png');
}, 180_000);
