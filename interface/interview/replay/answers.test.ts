import { describe, expect, it } from 'vitest';
import type { AnswerReview, TranscriptMessage } from '../../../contract/records/interviews';
import { answerKey, type TakeDelivery } from '../delivery/measure';
import { replayAnswers, reviewsByAnswer } from './answers';
import { timelineItems } from './exportText';

const conversation: TranscriptMessage[] = [
  { role: 'assistant', content: '你好，请先做个自我介绍。' },
  { role: 'user', content: '嗯，我是前端工程师，做了五年。' },
  { role: 'assistant', content: '讲讲你做过的性能优化。' },
  { role: 'user', content: '我们把首屏时间降到了一点二秒，然后然后上线。' },
  { role: 'assistant', content: '遇到过最难的问题是什么？' },
  { role: 'user', content: '不知道' },
];

const review = (question: string, score: number, reason: string): AnswerReview => ({ question, score, reason });

describe('the per-answer judgement of each answer', () => {
  const first = review('请先做个自我介绍。', 62, '“我是前端工程师”信息太少');
  const second = review('讲讲你做过的性能优化。', 84, '有数据：“首屏时间降到了一点二秒”');
  const third = review('遇到过最难的问题是什么？', 10, '没有回答');

  it.each<[string, AnswerReview[], Array<[number, number]>]>([
    ['one review per answer: in order', [first, second, third], [[1, 62], [3, 84], [5, 10]]],
    ['a review left out: found by its question', [second, third], [[3, 84], [5, 10]]],
    ['a question worded differently: found by the quote in its reason', [{ ...second, question: '优化经历' }, { ...third, question: '困难' }], [[3, 84]]],
    ['a quote cut short with an ellipsis still finds its answer', [review('别的问题', 50, '原话：“我们把首屏时间降到…”'), third], [[3, 50], [5, 10]]],
    ['none', [], []],
  ])('%s', (_case, reviews, found) => {
    expect([...reviewsByAnswer(conversation, reviews).entries()].map(([index, item]) => [index, item.score])).toEqual(found);
  });
});

describe('answers for replay and their export lines', () => {
  const take = (text: string, figures: Partial<TakeDelivery>): TakeDelivery => ({
    key: answerKey(text),
    speakingMs: 6000,
    pausesMs: [],
    units: 22,
    fillers: 0,
    fillerWords: {},
    quiet: false,
    ...figures,
  });

  it('lists each spoken answer with a timeline, its pace, score and marks', () => {
    const takes = [
      take(conversation[1].content, { segments: [[0, 3000], [5000, 7000]], durationMs: 8000, speakingMs: 5000, units: 12 }),
      take(conversation[3].content, { segments: [[200, 6200]], durationMs: 7000 }),
      // Kept before timelines were: no replay for it.
      take(conversation[5].content, {}),
    ];
    const answers = replayAnswers(conversation, takes, [review('请先做个自我介绍。', 62, '太短'), review('讲讲你做过的性能优化。', 84, '有数据')]);
    expect(answers.map((answer) => [answer.number, answer.pace, answer.review?.score])).toEqual([
      [1, 144, 62],
      [2, 220, 84],
    ]);
    expect(timelineItems(answers)).toEqual([
      '第 1 次回答（语速 144 字/分，62 分）：00:00 口头禅「嗯」；00:03 停顿 2.0 秒',
      '第 2 次回答（语速 220 字/分，84 分）：00:04 口头禅「然后」；00:05 口头禅「然后」',
      '口头禅的时间为估算：按语音活动把识别文字对齐到说话片段',
    ]);
  });

  it('says when an answer had neither pauses nor fillers, and needs no estimate note then', () => {
    const text = '我负责前端性能优化。';
    const answers = replayAnswers([{ role: 'user', content: text }], [take(text, { segments: [[0, 2500]], speakingMs: 2500, units: 9 })], []);
    expect(timelineItems(answers)).toEqual(['第 1 次回答（语速 216 字/分）：没有停顿和口头禅']);
  });
});
