// A text interview that goes on past the interviewer's planned questions: every answer and reply is
// shown in order, and each new turn's paint is measured in the page (the bench runs a hundred turns).
import { expect, it } from 'vitest';
import { windowWithService } from '../../testing/desktop/localService';
import { answerText, answerTurn, seedInterviewUser, startTextInterview, turnTimings } from '../../testing/desktop/interviewTurns';

const desktop = windowWithService('864204', () => ({ LOCAL_SERVICE_DEV: '1' }));

it('keeps every turn of a long text interview and measures the paint of each', async () => {
  const signedIn = await seedInterviewUser(desktop.service);
  const s = await desktop.open();
  await startTextInterview(s, signedIn);
  const turns = 12;
  for (let turn = 1; turn <= turns; turn++) await answerTurn(s, answerText(turn));

  const shown = await s.execute<Array<{ mine: boolean; text: string }>>(
    `return [...document.querySelectorAll('.interview-conversation .interview-message')].map((m) => ({
       mine: m.classList.contains('interview-message-user'), text: m.querySelector('.interview-bubble').textContent }))`,
  );
  expect(shown).toHaveLength(1 + 2 * turns);
  const answers = shown.filter((m) => m.mine).map((m) => m.text);
  expect(answers).toEqual(Array.from({ length: turns }, (_, i) => answerText(i + 1)));
  // Past its planned questions the interviewer still answers every turn.
  expect(shown.at(-1)?.text).toContain('结束面试');

  const timings = await turnTimings(s, 2 * turns);
  // A reply may land in the same frame as its answer, and the two notes may then come in either order.
  expect(timings.filter((t) => t.kind === 'answer')).toHaveLength(turns);
  expect(timings.filter((t) => t.kind === 'reply')).toHaveLength(turns);
  for (const t of timings) expect(t.work).toBeLessThanOrEqual(t.toPaint);
}, 300_000);
