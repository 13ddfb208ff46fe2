// Exporting a review from the real window: the host's save dialog answers with a temporary folder (the
// automation-only seam), the Markdown file is written there and the PDF is printed there by WebKit.
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, expect, it } from 'vitest';
import { withIdeographs } from '../../local-service/src/ai/rules/radicals.ts';
import { markdownText } from '../../interface/interview/records/export/markdown';
import { startLocalService, type LocalService } from '../../testing/desktop/localService';
import { Driver, until, type Session } from '../../testing/desktop/webdriver';

const SMS_CODE = '864202';
const TITLE = '高级前端工程师';
// Answers the interviewer's opening (a self-introduction) well enough to earn a highlight.
const ANSWER = '我叫王小明，做了五年前端开发。在知行科技我主导了支付页面重构，拆分首屏依赖并改为按需加载，首屏时间降低四成。';

let driver: Driver;
let session: Session | undefined;
let service: LocalService;
let saveDir = '';

interface Interview {
  score?: number;
  create_datetime?: string;
  review?: {
    summary?: string;
    highlights?: string[];
    improvements?: string[];
    dimensions?: Array<{ title: string; score: number; analysis?: string }>;
    answer_reviews?: Array<{ question: string; score: number; reason: string }>;
  };
}

beforeAll(async () => {
  service = await startLocalService(SMS_CODE);
  driver = await Driver.start();
}, 90_000);

afterAll(async () => {
  await session?.end();
  await driver?.stop();
  service?.stop();
  if (saveDir) rmSync(saveDir, { recursive: true, force: true });
});

const pad2 = (n: number) => String(n).padStart(2, '0');
const day = (stamp: string) => {
  const d = new Date(stamp);
  return `${d.getFullYear()}-${pad2(d.getMonth() + 1)}-${pad2(d.getDate())}`;
};
// The engine's PDF backend names a CJK glyph by the lowest code point the font maps to it, so text taken
// out of the file reads radicals for some ideographs (⾼ for 高, ⻚ for 页); they are read back as the
// service reads printed resumes.
const compact = (text: string) => withIdeographs(text).replace(/\s+/g, '');

/** A file that exists and has stopped growing. */
async function finishedFile(path: string): Promise<Buffer> {
  let size = -1;
  return until(
    async () => {
      if (!existsSync(path)) return undefined;
      const now = statSync(path).size;
      const settled = now > 0 && now === size;
      size = now;
      return settled ? readFileSync(path) : undefined;
    },
    path,
    60_000,
  );
}

// GTK names its printers in the desktop's language, and the system's failure texts come in it too.
const LANGUAGES = [
  { name: 'English', mobile: '13700002222', env: { LANG: 'C.UTF-8', LC_ALL: 'C.UTF-8', LANGUAGE: '' }, noSuchFile: 'No such file or directory' },
  { name: 'Chinese', mobile: '13700002223', env: { LANG: 'zh_CN.UTF-8', LC_ALL: 'zh_CN.UTF-8', LANGUAGE: 'zh_CN' }, noSuchFile: '没有那个文件或目录' },
];

it.each(LANGUAGES)('on a desktop in $name: exports a review to Markdown and to a PDF in the folder the save dialog answers, and says why a write failed', async ({ mobile, env, noSuchFile }) => {
  await session?.end();
  if (saveDir) rmSync(saveDir, { recursive: true, force: true });
  saveDir = mkdtempSync(join(tmpdir(), 'qurel-export-'));
  const { token, user } = await service.signIn(mobile);
  const job = await service.call<{ id: number }>('jobs/', { title: TITLE, company: '知行科技', jd_text: '负责前端架构与性能优化，熟悉 React 与 TypeScript。' }, token);
  const created = await service.call<{ id: number }>('interviews/', { job: job.id, interview_type: 'text' }, token);
  // A review judges what the service heard: the opening question, then the answer.
  await service.call(`interviews/${created.id}/reply/`, { answer: '' }, token);
  const { transcript } = await service.call<{ transcript: Array<{ role: string; content: string }> }>(`interviews/${created.id}/reply/`, { answer: ANSWER }, token);
  await service.call(`interviews/${created.id}/finish/`, { duration_seconds: 125 }, token);
  const question = transcript[0]!.content;
  const [interview] = await service.call<Interview[]>('interviews/', undefined, token);
  const review = interview.review ?? {};
  const highlight = review.highlights?.[0] ?? '';
  expect(highlight).not.toBe('');
  const date = day(interview.create_datetime ?? '');

  session = await driver.session({ ...env, QUREL_SERVICE_BASE_URL: `http://127.0.0.1:${service.port}/api/app/`, QUREL_AUTOMATION_SAVE_DIR: saveDir });
  const s = session;
  await s.signInWith(token, user);
  await until(async () => ((await s.clickButton('面试记录', "document.querySelector('nav')")) ? true : undefined), 'the navigation', 30_000);
  await until(async () => ((await s.execute<boolean>(`const e = document.querySelector('.records-entry'); if (e) e.click(); return Boolean(e);`)) ? true : undefined), 'the records list', 30_000);
  const dialog = `document.querySelector('[role="dialog"]')`;

  await until(async () => ((await s.clickButton('导出 Markdown', dialog)) ? true : undefined), 'the Markdown export');
  const markdownPath = join(saveDir, `面试复盘-${TITLE}-${date}.md`);
  const markdown = (await finishedFile(markdownPath)).toString('utf8');
  const notice = `document.querySelector('.records-export-notice')?.textContent ?? null`;
  expect(await until(async () => (await s.execute<string | null>(`return ${notice}`)) ?? undefined, 'the saved notice')).toBe(`已导出到 ${markdownPath}`);
  const dimensions = review.dimensions ?? [];
  // The service's own texts are written as plain text, the interviewer's and the answer as single paragraphs.
  const list = (items: string[] | undefined) => (items?.length ? items.map((item) => `- ${markdownText(item)}`) : ['暂无真实分析内容']);
  const answerReviews = review.answer_reviews ?? [];
  expect(markdown).toBe(
    [
      `# 面试复盘：${TITLE}`,
      '',
      `日期：${date}`,
      '',
      '离线估算：未接入 AI 模型，结果由内置规则估算',
      '',
      '| 综合评分 | 面试时长 | 对话轮次 | 有效回答 |',
      '| --- | --- | --- | --- |',
      `| ${interview.score ?? 0} 分 | 2分5秒 | ${transcript.length} | 1 |`,
      '',
      ...(dimensions.length
        ? ['## 五维能力表现', '', '| 能力 | 得分 | 分析 |', '| --- | --- | --- |', ...dimensions.map((d) => `| ${markdownText(d.title)} | ${d.score} | ${markdownText(d.analysis ?? '')} |`), '']
        : []),
      '## 总体评价',
      '',
      markdownText(review.summary || '正在分析生成数据中'),
      '',
      '## 表现亮点',
      '',
      ...list(review.highlights),
      '',
      '## 提升建议',
      '',
      ...list(review.improvements),
      '',
      ...(answerReviews.length
        ? ['## 逐题点评', '', '| 题目 | 得分 | 点评 |', '| --- | --- | --- |', ...answerReviews.map((a) => `| ${markdownText(a.question)} | ${a.score} | ${markdownText(a.reason)} |`), '']
        : []),
      '## 面试文字内容',
      '',
      ...transcript.flatMap((turn) => [`> **${turn.role === 'user' ? '我' : '面试官'}**：${markdownText(turn.content)}`, '']),
    ].join('\n'),
  );

  await until(async () => ((await s.clickButton('导出 PDF', dialog)) ? true : undefined), 'the PDF export');
  const pdfPath = join(saveDir, `面试复盘-${TITLE}-${date}.pdf`);
  const pdf = await finishedFile(pdfPath);
  expect(await until(async () => ((await s.execute<string | null>(`return ${notice}`)) === `已导出到 ${pdfPath}` ? true : undefined), 'the PDF notice')).toBe(true);
  expect(pdf.subarray(0, 5).toString('latin1')).toBe('%PDF-');
  const text = compact(execFileSync('pdftotext', ['-enc', 'UTF-8', pdfPath, '-']).toString('utf8'));
  for (const expected of [TITLE, `${interview.score ?? 0}分`, highlight, question, ANSWER]) expect(text).toContain(compact(expected));
  expect(execFileSync('pdfinfo', [pdfPath]).toString('utf8')).toMatch(/Page size:\s+595(\.\d+)? x 84[12](\.\d+)? pts \(A4\)/);
  // Only the review is printed: nothing of the page behind the dialog.
  expect(text).not.toContain('最近面试');
  expect(await s.execute(`return ${dialog}.querySelector('.modal-error') === null`)).toBe(true);

  rmSync(saveDir, { recursive: true, force: true });
  await until(async () => ((await s.clickButton('导出 Markdown', dialog)) ? true : undefined), 'the Markdown export again');
  const failure = await until(async () => (await s.execute<string | null>(`return ${dialog}.querySelector('.modal-error')?.textContent ?? null`)) ?? undefined, 'the failure line');
  expect(failure.startsWith('导出失败：无法写入 ')).toBe(true);
  expect(failure).toContain(noSuchFile);

  await until(async () => ((await s.clickButton('导出 PDF', dialog)) ? true : undefined), 'the PDF export again');
  const pdfFailure = await until(
    async () => {
      const text = await s.execute<string | null>(`return ${dialog}.querySelector('.modal-error')?.textContent ?? null`);
      return text && text !== failure ? text : undefined;
    },
    'the PDF failure line',
    30_000,
  );
  expect(pdfFailure.startsWith('导出失败：无法生成 PDF（')).toBe(true);
  expect(pdfFailure).toContain(noSuchFile);
}, 240_000);
