// A long text interview in the real window, with each new turn's time to paint measured in the page.
// A turn arrives when the user presses Enter (their answer) or when the interviewer's reply has been
// read off the network; it is painted when the frame that first shows it has been drawn.
import type { LocalService, SignedIn } from './localService';
import { until, type Session } from './webdriver';

export const MOBILE = '13700006666';

export interface TurnTiming {
  kind: 'answer' | 'reply';
  /** Arrival to the end of the frame that shows the turn, waiting for that frame included. */
  toPaint: number;
  /** The page's own work for it: `script` plus `drawing`. */
  work: number;
  /** Arrival to the turn's row in the page. */
  script: number;
  /** The frame that shows it, from its start until drawn (style, layout, paint). */
  drawing: number;
}

/** A user with a job and minutes enough for a long interview. */
export async function seedInterviewUser(service: LocalService): Promise<SignedIn> {
  const signedIn = await service.signIn(MOBILE);
  await service.call(
    'jobs/',
    { title: '高级前端工程师', company: '知行科技', jd_text: '负责前端架构设计与性能优化，熟悉 React 与 TypeScript。' },
    signedIn.token,
  );
  const answer = await fetch(`http://127.0.0.1:${service.port}/dev/quota`, {
    method: 'POST',
    headers: { 'content-type': 'application/json' },
    body: JSON.stringify({ mobile: MOBILE, interview_minutes_remaining: 100_000 }),
  });
  if (!answer.ok) throw new Error(`/dev/quota: ${answer.status}`);
  return signedIn;
}

const messageCount = (s: Session) =>
  s.execute<number>("return document.querySelectorAll('.interview-conversation .interview-message:not(.interview-message-waiting)').length");

/** Signs in, starts a text interview and waits for the opening question. */
export async function startTextInterview(s: Session, signedIn: SignedIn): Promise<void> {
  await s.signInWith(signedIn.token, signedIn.user);
  await until(async () => ((await s.clickButton('模拟面试', "document.querySelector('nav')")) ? true : undefined), 'the navigation', 60_000);
  await until(async () => ((await s.clickButton('对话面试文字输入，适合安静练习')) ? true : undefined), 'the text mode', 30_000);
  await until(
    async () => ((await s.execute<boolean>("return document.querySelector('.interview-start')?.disabled === false")) ? true : undefined),
    'the start button',
    30_000,
  );
  // Once only: the click opens a prompt, and a command sent while it is open would dismiss it.
  await s.clickButton('开始模拟面试').catch(() => undefined);
  await until(async () => ((await s.alertText().catch(() => '')) === '对话面试已准备好，确定正式开始吗？' ? true : undefined), 'the start question');
  await s.acceptAlert();
  await until(async () => ((await messageCount(s)) === 1 ? true : undefined), 'the opening question', 60_000);
  await s.execute(CLOCK_SCRIPT);
}

// Notes arrivals (Enter in the answer box; a reply read in full) and, for every message row added to
// the conversation, the frame that first shows it.
const CLOCK_SCRIPT = `
const clock = (window.__turnClock = { arrivals: [], timings: [] });
document.addEventListener('keydown', (event) => {
  if (event.key === 'Enter' && !event.shiftKey && event.target.matches('.interview-answer') && event.target.value.trim())
    clock.arrivals.push({ kind: 'answer', at: performance.now() });
}, true);
const fetchBefore = window.fetch;
window.fetch = async function (input, init) {
  const response = await fetchBefore.call(this, input, init);
  const url = typeof input === 'string' ? input : input.url;
  if (!/\\/reply\\/$/.test(url)) return response;
  const body = await response.arrayBuffer();
  clock.arrivals.push({ kind: 'reply', at: performance.now() });
  return new Response(body, { status: response.status, statusText: response.statusText, headers: response.headers });
};
const conversation = document.querySelector('.interview-conversation');
new MutationObserver((records) => {
  const added = records.some((r) => [...r.addedNodes].some((n) => n.classList && n.classList.contains('interview-message') && !n.classList.contains('interview-message-waiting')));
  if (!added || clock.arrivals.length === 0) return;
  const arrival = clock.arrivals.shift();
  const shown = performance.now();
  requestAnimationFrame(() => {
    const frame = performance.now();
    const channel = new MessageChannel();
    channel.port1.onmessage = () => {
      const painted = performance.now();
      const script = shown - arrival.at;
      const drawing = painted - frame;
      clock.timings.push({ kind: arrival.kind, toPaint: painted - arrival.at, work: script + drawing, script, drawing });
    };
    channel.port2.postMessage(null);
  });
}).observe(conversation, { childList: true });
`;

/** Types one answer as the user would, sends it with Enter and waits for the interviewer's reply. */
export async function answerTurn(s: Session, answer: string): Promise<void> {
  const before = await messageCount(s);
  await s.type('.interview-answer', `${answer}\uE007`);
  await until(async () => ((await messageCount(s)) === before + 2 ? true : undefined), 'the reply', 60_000);
  const banner = await s.text('.message-banner');
  if (banner) throw new Error(`banner: ${banner}`);
}

/** The timings noted so far, once every turn shown has been painted. */
export async function turnTimings(s: Session, turns: number): Promise<TurnTiming[]> {
  return until(
    async () => {
      const timings = await s.execute<TurnTiming[]>('return window.__turnClock.timings');
      return timings.length >= turns ? timings : undefined;
    },
    'the paint of every turn',
  );
}

// Page script: `drawnFrame(then)` calls `then` with the time from the next frame's start until it is drawn.
const DRAWN_FRAME = `
const drawnFrame = (then) => requestAnimationFrame(() => {
  const frame = performance.now();
  const channel = new MessageChannel();
  channel.port1.onmessage = () => then(performance.now() - frame);
  channel.port2.postMessage(null);
});`;

/** Drawing times of frames in which nothing new arrives (the clock and the live dot go on), for comparison. */
export function idleFrames(s: Session, count: number): Promise<number[]> {
  return s.executeAsync<number[]>(
    `${DRAWN_FRAME}
     const [count, done] = [arguments[0], arguments[arguments.length - 1]];
     const drawn = [];
     const next = () => drawnFrame((ms) => {
       drawn.push(ms);
       if (drawn.length < count) next(); else done(drawn);
     });
     next();`,
    count,
  );
}

/**
 * What the engine itself needs to draw a change in this window: the page is replaced by a bare document
 * (no style sheet, no script of ours) in which a paragraph is appended, then the whole window's background
 * changed, `count` times each. Drawing times in ms, from the frame's start until drawn.
 */
export function bareDocumentFrames(s: Session, count: number): Promise<{ paragraph: number[]; window: number[] }> {
  return s.executeAsync(
    `${DRAWN_FRAME}
     const [count, done] = [arguments[0], arguments[arguments.length - 1]];
     document.documentElement.innerHTML = '<head></head><body><p>面试对话</p></body>';
     const changes = {
       paragraph: () => { const p = document.createElement('p'); p.textContent = '第 1 轮回答：我负责支付页面重构，首屏时间降低 40%。'; document.body.append(p); },
       window: () => { document.body.style.background = document.body.style.background ? '' : '#fafafa'; },
     };
     const drawn = { paragraph: [], window: [] };
     const kinds = Object.keys(changes);
     const next = () => {
       const kind = kinds.find((k) => drawn[k].length < count);
       if (!kind) return done(drawn);
       changes[kind]();
       drawnFrame((ms) => {
         drawn[kind].push(ms);
         setTimeout(next, 50);
       });
     };
     setTimeout(next, 500);`,
    count,
  );
}

/** An answer with numbers in it, so that the interviewer moves on instead of asking for more. */
export const answerText = (turn: number) => `第 ${turn} 轮回答：我负责支付页面重构，首屏时间降低 40%，转化率提升 8%。`;

export function quantile(values: number[], q: number): number {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.ceil(q * sorted.length) - 1)] ?? NaN;
}
