import type { AnswerReview } from '../../../contract/records/interviews.ts';
import { REVIEW_PASS_SCORE } from '../../../contract/records/reviewPlan.ts';
import type { AnswerAnalysis } from '../../../contract/records/training.ts';
import type { RouteGroup } from '../context.ts';
import { endpoints } from '../http/endpoints.ts';
import { pathId } from '../http/reader.ts';
import { notFound } from '../http/result.ts';
import type { Stores } from '../store/index.ts';

const missing = notFound('复习项');
const QUESTION_MAX = 2000;
const WEAK_WITHOUT_REASON = '回答得分偏低';

const scoreOf = (value: unknown): number | null => (typeof value === 'number' && Number.isFinite(value) ? value : null);

/** A practice analysis moves its question in the plan; the reason of a weak answer is its summary, else its first suggestion. */
export async function planPractice(tx: Stores, userId: number, questionId: number, analysis: AnswerAnalysis): Promise<void> {
  const score = scoreOf(analysis.score);
  if (score === null) return;
  const reason = analysis.summary?.trim() || analysis.suggestions?.find((line) => line.trim())?.trim() || WEAK_WITHOUT_REASON;
  await tx.reviewPlan.recordScore(userId, questionId, { score, reason, source: 'practice' });
}

/**
 * Each judged answer of an interview moves its question in the plan. The question is the bank's question of
 * the interview's job with the same text; a weak answer to a question the bank lacks adds it, marked as asked
 * in an interview.
 */
export async function planInterview(tx: Stores, userId: number, jobId: number | null, reviews: AnswerReview[] | undefined): Promise<void> {
  for (const review of reviews ?? []) {
    const score = scoreOf(review.score);
    const content = String(review.question ?? '').trim().slice(0, QUESTION_MAX);
    if (score === null || !content) continue;
    let question = await tx.questions.findByContent(userId, jobId, content);
    if (!question && score < REVIEW_PASS_SCORE) {
      [question] = await tx.questions.createMany(userId, [
        { job: jobId, category: 'predicted', importance: 1, content, answer_guide: '', source: 'interview' },
      ]);
    }
    if (!question) continue;
    const reason = String(review.reason ?? '').trim() || WEAK_WITHOUT_REASON;
    await tx.reviewPlan.recordScore(userId, Number(question.id), { score, reason, source: 'interview' });
  }
}

export const reviewPlanRoutes: RouteGroup = async (app, { ctx }) => {
  const { signedIn } = endpoints(app, ctx);
  const { reviewPlan } = ctx.stores;

  signedIn('GET review-plan/', (_request, user) => reviewPlan.list(user.id));

  signedIn('DELETE review-plan/:id/', async (request, user) => {
    const id = pathId(request.params.id);
    return id !== null && (await reviewPlan.remove(user.id, id)) ? null : missing;
  });
};
