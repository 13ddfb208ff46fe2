import type { ReviewPlanItem, ReviewScore, ReviewScoreSource } from '../../../contract/records/reviewPlan.ts';
import { afterAnswer } from '../reviewSchedule.ts';
import { now } from './database.ts';
import type { Sql } from './sql.ts';
import { withUserHeld } from './users.ts';

interface ItemRow {
  id: number;
  question_id: number;
  step: number;
  good_in_a_row: number;
  reason: string;
  due_at: number;
  created_at: string;
  content: string;
  job_id: number | null;
  job_title: string | null;
}

interface ScoreRow {
  item_id: number;
  score: number;
  source: ReviewScoreSource;
  scored_at: number;
}

/** The scored answers an item keeps for its trend, newest ones. */
export const KEPT_SCORES = 20;

/** One scored answer to a question, as the service judged it. */
export interface ScoredAnswer {
  score: number;
  /** Why the answer was weak; read only when it was. */
  reason: string;
  source: ReviewScoreSource;
}

const iso = (ms: number): string => new Date(ms).toISOString();

export function reviewPlanStore(sql: Sql) {
  return {
    async list(userId: number): Promise<ReviewPlanItem[]> {
      const items = await sql.all<ItemRow>(
        `SELECT i.id, i.question_id, i.step, i.good_in_a_row, i.reason, i.due_at, i.created_at, q.content, q.job_id, j.title AS job_title
         FROM review_items i JOIN questions q ON q.id = i.question_id AND q.user_id = i.user_id
         LEFT JOIN jobs j ON j.id = q.job_id AND j.user_id = i.user_id
         WHERE i.user_id = ? ORDER BY i.due_at, i.id`,
        [userId],
      );
      const scores = await sql.all<ScoreRow>(
        `SELECT s.item_id, s.score, s.source, s.scored_at FROM review_scores s JOIN review_items i ON i.id = s.item_id
         WHERE i.user_id = ? ORDER BY s.id`,
        [userId],
      );
      const byItem = new Map<number, ReviewScore[]>();
      for (const row of scores) {
        const list = byItem.get(row.item_id) ?? [];
        list.push({ score: row.score, at: iso(row.scored_at), source: row.source });
        byItem.set(row.item_id, list);
      }
      return items.map((row) => ({
        id: row.id,
        question: row.question_id,
        question_content: row.content,
        job: row.job_id,
        job_title: row.job_title ?? '',
        reason: row.reason,
        step: row.step,
        due_at: iso(row.due_at),
        good_in_a_row: row.good_in_a_row,
        scores: byItem.get(row.id) ?? [],
        create_datetime: row.created_at,
      }));
    },

    /**
     * Moves the question's item by a scored answer: a poor one makes or restarts it, a good one moves it on
     * or out. The user's row is held, so two answers scored at once both count.
     */
    recordScore(userId: number, questionId: number, answer: ScoredAnswer, at: number = Date.now()): Promise<void> {
      return withUserHeld(sql, userId, async (tx) => {
        const item = await tx.get<{ id: number; step: number; good_in_a_row: number }>(
          'SELECT id, step, good_in_a_row FROM review_items WHERE question_id = ? AND user_id = ?',
          [questionId, userId],
        );
        const score = Math.round(answer.score);
        const move = afterAnswer(item ? { step: item.step, goodInARow: item.good_in_a_row } : null, score, at);
        if (move.kind === 'none') return;
        if (move.kind === 'leaves') {
          await tx.run('DELETE FROM review_items WHERE id = ? AND user_id = ?', [item!.id, userId]);
          return;
        }
        let itemId: number;
        if (item) {
          await tx.run(
            `UPDATE review_items SET step = ?, good_in_a_row = ?, due_at = ?, reason = CASE WHEN ? = 1 THEN ? ELSE reason END
             WHERE id = ? AND user_id = ?`,
            [move.step, move.goodInARow, move.dueAt, move.poor ? 1 : 0, answer.reason, item.id, userId],
          );
          itemId = item.id;
        } else {
          const created = await tx.get<{ id: number }>(
            `INSERT INTO review_items (user_id, question_id, step, good_in_a_row, reason, due_at, created_at)
             VALUES (?, ?, ?, ?, ?, ?, ?) RETURNING id`,
            [userId, questionId, move.step, move.goodInARow, answer.reason, move.dueAt, now()],
          );
          itemId = created!.id;
        }
        await tx.run('INSERT INTO review_scores (item_id, score, source, scored_at) VALUES (?, ?, ?, ?)', [itemId, score, answer.source, at]);
        await tx.run(
          'DELETE FROM review_scores WHERE item_id = ? AND id NOT IN (SELECT id FROM review_scores WHERE item_id = ? ORDER BY id DESC LIMIT ?)',
          [itemId, itemId, KEPT_SCORES],
        );
      });
    },

    async remove(userId: number, id: number): Promise<boolean> {
      return (await sql.run('DELETE FROM review_items WHERE id = ? AND user_id = ?', [id, userId])) > 0;
    },

    /** The items of a job's questions, when the job goes. */
    async removeForJob(userId: number, jobId: number): Promise<void> {
      await sql.run('DELETE FROM review_items WHERE user_id = ? AND question_id IN (SELECT id FROM questions WHERE user_id = ? AND job_id = ?)', [
        userId,
        userId,
        jobId,
      ]);
    },
  };
}
