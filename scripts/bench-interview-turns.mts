// A text interview of a hundred turns in the desktop window, each answer typed and sent as the user
// would. The interviewer is the local service's rule-based engine: past its planned questions it answers
// every further turn with its closing line, so the conversation really holds every turn. For each new
// turn the page measures its own work (arrival to the turn in the page, plus drawing the frame that
// shows it) and the time until that frame was drawn.

import { Driver } from '../testing/desktop/webdriver.ts';
import { startLocalService } from '../testing/desktop/localService.ts';
import { answerText, answerTurn, bareDocumentFrames, idleFrames, quantile, seedInterviewUser, startTextInterview, turnTimings } from '../testing/desktop/interviewTurns.ts';

const TURNS = Number(process.env.INTERVIEW_TURNS ?? 100);
const BUDGET_MS = 16;

const ms = (value: number) => value.toFixed(1);
const mean = (values: number[]) => values.reduce((sum, v) => sum + v, 0) / Math.max(1, values.length);

const service = await startLocalService('864206', { LOCAL_SERVICE_DEV: '1' });
const driver = await Driver.start();
try {
  const signedIn = await seedInterviewUser(service);
  const session = await driver.session({ QUREL_SERVICE_BASE_URL: `http://127.0.0.1:${service.port}/api/app/` });
  try {
    await startTextInterview(session, signedIn);
    for (let turn = 1; turn <= TURNS; turn++) await answerTurn(session, answerText(turn));
    const timings = await turnTimings(session, 2 * TURNS);
    const work = timings.map((t) => t.work);
    const toPaint = timings.map((t) => t.toPaint);
    const worst = Math.max(...work);
    const tenth = Math.max(2, Math.floor(timings.length / 10));
    console.log(
      `interview of ${TURNS} turns (${timings.length} messages added): page work per new turn p50 ${ms(quantile(work, 0.5))} ms, ` +
        `p95 ${ms(quantile(work, 0.95))} ms, max ${ms(worst)} ms (budget ${BUDGET_MS} ms each${worst <= BUDGET_MS ? '' : ', OVER BUDGET'})`,
    );
    console.log(
      `  arrival to painted frame, waiting for the frame included: p50 ${ms(quantile(toPaint, 0.5))} ms, p95 ${ms(quantile(toPaint, 0.95))} ms, max ${ms(Math.max(...toPaint))} ms; ` +
        `page work, mean of the first tenth ${ms(mean(work.slice(0, tenth)))} ms, of the last tenth ${ms(mean(work.slice(-tenth)))} ms`,
    );
    const script = timings.map((t) => t.script);
    const drawing = timings.map((t) => t.drawing);
    console.log(
      `  of the work: script until the turn is in the page p50 ${ms(quantile(script, 0.5))} ms, max ${ms(Math.max(...script))} ms; ` +
        `drawing its frame p50 ${ms(quantile(drawing, 0.5))} ms, max ${ms(Math.max(...drawing))} ms`,
    );
    const idle = await idleFrames(session, 120);
    console.log(`  beside it, frames with nothing new in the same room: drawing p50 ${ms(quantile(idle, 0.5))} ms, p95 ${ms(quantile(idle, 0.95))} ms, max ${ms(Math.max(...idle))} ms`);
    for (const kind of ['answer', 'reply'] as const) {
      const own = timings.filter((t) => t.kind === kind).map((t) => t.work);
      console.log(`  ${kind === 'answer' ? 'answers sent' : 'replies received'}: page work p50 ${ms(quantile(own, 0.5))} ms, p95 ${ms(quantile(own, 0.95))} ms, max ${ms(Math.max(...own))} ms`);
    }
    // Last, since it replaces the page: the engine's own floor for drawing a change in this window.
    const bare = await bareDocumentFrames(session, 30);
    console.log(
      `  the engine alone, same window with a bare document: a paragraph appended drawn in p50 ${ms(quantile(bare.paragraph, 0.5))} ms, ` +
        `the whole window repainted p50 ${ms(quantile(bare.window, 0.5))} ms, p95 ${ms(quantile(bare.window, 0.95))} ms`,
    );
  } finally {
    await session.end();
  }
} catch (error) {
  console.log(`interview turns: failed: ${String(error).slice(0, 300)}`);
  process.exitCode = 1;
} finally {
  await driver.stop();
  service.stop();
}
