// The graded set run through the real routes: the built-in engine must meet its judgement targets, and
// the same run works against a model endpoint.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { QUESTIONS } from '../../testing/eval/answers.ts';
import { candidate, isClosing } from '../../testing/eval/candidate.ts';
import { answerFigures, interviewFigures, pairwiseAgreement, spreadOf, type Disagreement } from '../../testing/eval/figures.ts';
import { AGREEMENT_TARGET } from '../../testing/eval/grades.ts';
import { INTERVIEWS } from '../../testing/eval/interviews.ts';
import { reportLines } from '../../testing/eval/report.ts';
import { runEvaluation, type EvalResults } from '../../testing/eval/runner.ts';
import { schemaReply } from '../../testing/eval/schemaReply.ts';
import { startModelServer, type ModelServer } from '../../testing/modelServer.ts';
import { startService, type TestService } from '../../testing/service.ts';

const RUN_LIMIT_MS = 240_000;

const worst = (disagreements: Disagreement[]) =>
  disagreements.slice(0, 10).map(({ higher, lower }) => `${higher.label} ${higher.score} ≤ ${lower.label} ${lower.score}`);

describe('agreement figures', () => {
  it('count each pair of different tiers once, a tie as half, and spread by the widest run', () => {
    const agreement = pairwiseAgreement([
      { label: 'a', tier: 2, score: 80 },
      { label: 'b', tier: 1, score: 20 },
      { label: 'c', tier: 1, score: 80 },
      { label: 'd', tier: 0, score: 90 },
    ]);
    // a>b agrees, a=c ties, a<d, b<d and c<d disagree; b and c share a tier.
    expect([agreement.pairs, agreement.agreeing]).toEqual([5, 1.5]);
    expect(agreement.disagreements.map(({ higher, lower }) => `${higher.label}${lower.label}`).sort()).toEqual(['ac', 'ad', 'bd', 'cd']);
    expect(spreadOf([[50, 50], [40, 43, null], [null, 7]])).toEqual({ max: 3, varying: 1, inputs: 2 });
  });
});

describe('the simulated candidate', () => {
  it('answers the question asked, adds to its answer when asked for more, keeps its own question for the end', () => {
    const person = candidate({
      key: 'sample',
      job: 'java',
      grade: 'strong',
      answers: [
        { text: 'redis', topics: ['Redis'], detail: 'redis detail' },
        { text: 'intro', topics: ['自我介绍'] },
        { text: 'question', topics: ['想问'], reserved: true },
        { text: 'spare', topics: [] },
      ],
      followUps: ['more'],
    });
    const said = ['请先做个自我介绍。', '讲讲 Redis 的使用？', '能再具体一点吗？', '我们回到 Redis 这个问题？', '还能展开吗？', '你遇到的最大挑战？', '你有什么想问我的吗？', '下一题？'].map((asked) => person.reply(asked));
    expect(said).toEqual(['intro', 'redis', 'redis detail', 'more', 'spare', null, 'question', null]);
    expect([isClosing('今天的面试就到这里，谢谢。'), isClosing('我的问题就到这里。你有什么想问我的吗？')]).toEqual([true, false]);
  });
});

describe('the built-in engine on the graded set', () => {
  let service: TestService;
  let results: EvalResults;

  beforeAll(async () => {
    service = await startService();
    results = await runEvaluation(service, { engine: 'rules', runs: 2 });
  }, RUN_LIMIT_MS);
  afterAll(() => service?.close());

  it('answers every call of the set', () => {
    expect(results.failures).toEqual([]);
  });

  it('orders the answers to each question as their grades do', () => {
    const { agreement } = answerFigures(results.answers);
    expect(agreement.ratio, worst(agreement.disagreements).join('\n')).toBeGreaterThanOrEqual(AGREEMENT_TARGET);
  });

  it('keeps non-answers, keyword lists and off-topic answers low and strong answers high', () => {
    expect(answerFigures(results.answers).misses).toEqual([]);
  });

  it('judges whole interviews as their answers deserve, on every dimension of an interview of non-answers', () => {
    const figures = interviewFigures(results.interviews);
    expect(figures.misses).toEqual([]);
    expect(figures.agreement.ratio, worst(figures.agreement.disagreements).join('\n')).toBeGreaterThanOrEqual(AGREEMENT_TARGET);
  });

  it('gives identical input an identical score', () => {
    expect(answerFigures(results.answers).spread.max).toBe(0);
    expect(interviewFigures(results.interviews).spread.max).toBe(0);
  });
});

describe('the same run against a model endpoint', () => {
  let model: ModelServer;
  let service: TestService;

  beforeAll(async () => {
    model = await startModelServer();
    model.on('/chat/completions', schemaReply);
    service = await startService({ ai: { baseURL: model.baseURL, apiKey: 'eval-key', model: 'eval-model', jsonMode: 'json_schema' } });
  });
  afterAll(async () => {
    await service?.close();
    await model?.close();
  });

  it('has the model score every answer and review the interview, and prints the figures', async () => {
    const set = {
      questions: QUESTIONS.filter((question) => question.key === 'java-hashmap'),
      interviews: INTERVIEWS.filter((interview) => interview.grade === 'nonAnswer'),
      matches: [{ resume: 'graduateWithInternships' as const, job: 'java' as const }],
    };
    const results = await runEvaluation(service, { engine: 'stand-in', runs: 2, set });

    expect(results.failures).toEqual([]);
    expect(results.answers.flatMap((item) => item.scores).every((score) => typeof score === 'number')).toBe(true);
    expect(results.interviews[0].runs.every((run) => run !== null)).toBe(true);
    const asked = model.requestsTo('/chat/completions').map((request) => JSON.stringify(request.json));
    expect(asked.some((body) => body.includes('ConcurrentHashMap 在 JDK 7 用 Segment 分段锁'))).toBe(true);
    const printed = reportLines(results).join('\n');
    expect(printed).toContain('引擎：stand-in');
    expect(printed).toMatch(/两两排序一致率 \d\.\d{3}/);
  }, RUN_LIMIT_MS);
});
