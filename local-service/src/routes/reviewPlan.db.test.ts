import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { AnswerAnalysis, InterviewRecord, JobRecord, QuestionRecord, ReviewPlanItem } from '../../../contract/records/index.ts';
import { QUESTIONS } from '../../../testing/eval/answers.ts';
import { SAMPLE_JD } from '../../../testing/fixtures.ts';
import { startService, type TestService } from '../../../testing/service.ts';

const DAY = 24 * 3600 * 1000;
const INTRO = QUESTIONS[0];
const ANSWERS = { poor: '不知道。', good: INTRO.answers.strong } as const;
type Grade = keyof typeof ANSWERS;

describe('the review plan', () => {
  let service: TestService;
  let alice: string;
  let bob: string;
  let job: JobRecord;
  const plan = async (token = alice) => (await service.call<ReviewPlanItem[]>('GET', 'review-plan/', undefined, token)).data;
  const itemOf = async (question: QuestionRecord, token = alice) => (await plan(token)).find((item) => String(item.question) === String(question.id));
  const newQuestion = async (token = alice, jobId: JobRecord['id'] | null = job.id) =>
    (await service.call<QuestionRecord>('POST', 'questions/', { job: jobId, category: 'predicted', importance: 1, content: INTRO.content, answer_guide: '' }, token))
      .data;
  const analyse = async (question: QuestionRecord, grade: Grade, token = alice) =>
    (await service.call<AnswerAnalysis>('POST', `questions/${question.id}/analyze-answer/`, { answer: ANSWERS[grade] }, token)).data;

  beforeAll(async () => {
    service = await startService();
    alice = await service.signIn('13600000001');
    bob = await service.signIn('13600000002');
    job = (await service.call<JobRecord>('POST', 'jobs/', { title: 'Java 后端工程师', company: '星河科技', jd_text: SAMPLE_JD }, alice)).data;
  });
  afterAll(() => service.close());

  it.each<{ name: string; answers: Grade[]; expected: { step: number; good_in_a_row: number; days: number } | null }>([
    { name: 'a poor answer makes an item due a day later at the first step', answers: ['poor'], expected: { step: 0, good_in_a_row: 0, days: 1 } },
    { name: 'a good answer to a question outside the plan makes none', answers: ['good'], expected: null },
    { name: 'a good answer moves the item on a step, due three days later', answers: ['poor', 'good'], expected: { step: 1, good_in_a_row: 1, days: 3 } },
    { name: 'two good answers in a row take the item out of the plan', answers: ['poor', 'good', 'good'], expected: null },
    { name: 'a poor answer after a good one brings the item back to the start', answers: ['poor', 'good', 'poor'], expected: { step: 0, good_in_a_row: 0, days: 1 } },
    { name: 'good, poor, good does not count as two in a row', answers: ['poor', 'good', 'poor', 'good'], expected: { step: 1, good_in_a_row: 1, days: 3 } },
  ])('$name', async ({ answers, expected }) => {
    const question = await newQuestion();
    const scores: number[] = [];
    let lastAt = 0;
    for (const grade of answers) {
      lastAt = Date.now();
      const analysis = await analyse(question, grade);
      expect(analysis.score! < 60).toBe(grade === 'poor');
      scores.push(analysis.score!);
    }
    const item = await itemOf(question);
    if (expected === null) {
      expect(item).toBeUndefined();
      return;
    }
    expect(item).toMatchObject({ step: expected.step, good_in_a_row: expected.good_in_a_row, question_content: INTRO.content, job: job.id, job_title: 'Java 后端工程师' });
    expect(item!.scores.map((entry) => [entry.score, entry.source])).toEqual(scores.map((score) => [score, 'practice']));
    const due = Date.parse(item!.due_at) - expected.days * DAY;
    expect(due).toBeGreaterThanOrEqual(lastAt);
    expect(due).toBeLessThanOrEqual(Date.now());
  });

  it('keeps the reason of the last poor answer', async () => {
    const question = await newQuestion();
    const poor = await analyse(question, 'poor');
    expect((await itemOf(question))!.reason).toBe(poor.summary);
    await analyse(question, 'good');
    expect((await itemOf(question))!.reason).toBe(poor.summary);
  });

  it('answers each user only their own items, and lets the owner take one out', async () => {
    const question = await newQuestion();
    await analyse(question, 'poor');
    const item = (await itemOf(question))!;
    expect(await plan(bob)).toEqual([]);
    expect(await service.call('DELETE', `review-plan/${item.id}/`, undefined, bob)).toMatchObject({ status: 404, msg: '复习项不存在' });
    expect(await itemOf(question)).toBeDefined();
    expect(await service.call('DELETE', `review-plan/${item.id}/`, undefined, alice)).toMatchObject({ status: 200 });
    expect(await itemOf(question)).toBeUndefined();
    expect(await service.call('DELETE', `review-plan/${item.id}/`, undefined, alice)).toMatchObject({ status: 404 });
    expect(await service.call('GET', 'review-plan/')).toMatchObject({ status: 401 });
  });

  it('drops the items of a deleted job and all items of a deleted account', async () => {
    const carol = await service.signIn('13600000003');
    const ownJob = (await service.call<JobRecord>('POST', 'jobs/', { title: '前端工程师', jd_text: SAMPLE_JD }, carol)).data;
    const ofJob = await newQuestion(carol, ownJob.id);
    const general = await newQuestion(carol, null);
    await analyse(ofJob, 'poor', carol);
    await analyse(general, 'poor', carol);
    expect((await plan(carol)).map((item) => item.question)).toEqual([ofJob.id, general.id]);
    await service.call('DELETE', `jobs/${ownJob.id}/`, undefined, carol);
    expect((await plan(carol)).map((item) => item.question)).toEqual([general.id]);

    await service.call('POST', 'delete_account/', { confirmation: 'DELETE' }, carol);
    const again = await service.signIn('13600000003');
    expect(await plan(again)).toEqual([]);
  });

  it("takes an interview's weak answer into the job's bank, marked as asked in an interview, and moves it on by a later interview", async () => {
    const interviewOnce = async (answer: string) => {
      const interview = (await service.call<InterviewRecord>('POST', 'interviews/', { job: job.id, interview_type: 'text' }, alice)).data;
      await service.call('POST', `interviews/${interview.id}/reply/`, { answer: '' }, alice);
      await service.call('POST', `interviews/${interview.id}/reply/`, { answer }, alice);
      return (await service.call<InterviewRecord>('POST', `interviews/${interview.id}/finish/`, {}, alice)).data;
    };
    const before = (await service.call<QuestionRecord[]>('GET', 'questions/', undefined, alice)).data.length;
    const weak = await interviewOnce('不知道。');
    const [judged] = weak.review!.answer_reviews!;
    expect(judged.score).toBeLessThan(60);

    const questions = (await service.call<QuestionRecord[]>('GET', 'questions/', undefined, alice)).data;
    expect(questions).toHaveLength(before + 1);
    const taken = questions.find((question) => question.content === judged.question)!;
    expect(taken).toMatchObject({ job: job.id, source: 'interview', category: 'predicted' });
    expect(questions.filter((question) => question.source === 'interview')).toEqual([taken]);
    const item = (await itemOf(taken))!;
    expect(item).toMatchObject({ step: 0, good_in_a_row: 0, reason: judged.reason, scores: [{ score: judged.score, source: 'interview' }] });

    const strong = await interviewOnce(INTRO.answers.strong);
    const [again] = strong.review!.answer_reviews!;
    expect(again.question).toBe(judged.question);
    expect(again.score).toBeGreaterThanOrEqual(60);
    expect((await service.call<QuestionRecord[]>('GET', 'questions/', undefined, alice)).data).toHaveLength(before + 1);
    expect(await itemOf(taken)).toMatchObject({ step: 1, good_in_a_row: 1, reason: judged.reason });
    expect((await itemOf(taken))!.scores.map((entry) => entry.source)).toEqual(['interview', 'interview']);
  });
});
