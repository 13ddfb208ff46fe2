import type { AiEngine } from '../../../contract/records/common.ts';
import type { QuestionRecord, QuestionSource } from '../../../contract/records/training.ts';
import { now } from './database.ts';
import type { Sql } from './sql.ts';

interface QuestionRow {
  id: number;
  job_id: number | null;
  category: string;
  importance: number;
  content: string;
  answer_guide: string;
  is_favorite: number;
  practice_count: number;
  user_answer: string;
  created_at: string;
  engine: AiEngine | null;
  source: QuestionSource | null;
}

export interface NewQuestion {
  job: number | null;
  category: string;
  importance: number;
  content: string;
  answer_guide: string;
  /** The engine that wrote the question; none for one the user wrote. */
  engine?: AiEngine;
  /** Set for a question an interview asked. */
  source?: QuestionSource;
}

const toRecord = (row: QuestionRow): QuestionRecord => ({
  id: row.id,
  job: row.job_id,
  category: row.category,
  importance: row.importance,
  content: row.content,
  answer_guide: row.answer_guide,
  is_favorite: row.is_favorite === 1,
  practice_count: row.practice_count,
  user_answer: row.user_answer,
  create_datetime: row.created_at,
  ...(row.engine ? { engine: row.engine } : {}),
  ...(row.source ? { source: row.source } : {}),
});

export function questionsStore(sql: Sql) {
  const row = (userId: number, id: number) => sql.get<QuestionRow>('SELECT * FROM questions WHERE id = ? AND user_id = ?', [id, userId]);
  return {
    list: async (userId: number): Promise<QuestionRecord[]> =>
      (await sql.all<QuestionRow>('SELECT * FROM questions WHERE user_id = ? ORDER BY id DESC', [userId])).map(toRecord),
    async get(userId: number, id: number): Promise<QuestionRecord | null> {
      const found = await row(userId, id);
      return found ? toRecord(found) : null;
    },
    async contentsForJob(userId: number, jobId: number): Promise<Set<string>> {
      const rows = await sql.all<{ content: string }>('SELECT content FROM questions WHERE user_id = ? AND job_id = ?', [userId, jobId]);
      return new Set(rows.map((found) => found.content));
    },
    /** The oldest question of the job (or among the general ones, for none) whose text is exactly this. */
    async findByContent(userId: number, jobId: number | null, content: string): Promise<QuestionRecord | null> {
      const found = await sql.get<QuestionRow>(
        jobId === null
          ? 'SELECT * FROM questions WHERE user_id = ? AND job_id IS NULL AND content = ? ORDER BY id LIMIT 1'
          : 'SELECT * FROM questions WHERE user_id = ? AND job_id = ? AND content = ? ORDER BY id LIMIT 1',
        jobId === null ? [userId, content] : [userId, jobId, content],
      );
      return found ? toRecord(found) : null;
    },
    createMany(userId: number, questions: NewQuestion[]): Promise<QuestionRecord[]> {
      const stamp = now();
      return sql.together(async (tx) => {
        const created: QuestionRecord[] = [];
        for (const question of questions) {
          const inserted = await tx.get<QuestionRow>(
            `INSERT INTO questions (user_id, job_id, category, importance, content, answer_guide, engine, source, created_at)
             VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING *`,
            [
              userId,
              question.job,
              question.category,
              question.importance,
              question.content,
              question.answer_guide,
              question.engine ?? null,
              question.source ?? null,
              stamp,
            ],
          );
          created.push(toRecord(inserted!));
        }
        return created;
      });
    },
    async update(
      userId: number,
      id: number,
      changes: { importance?: number; content?: string; answer_guide?: string; category?: string },
    ): Promise<QuestionRecord | null> {
      const updated = await sql.get<QuestionRow>(
        `UPDATE questions SET importance = COALESCE(?, importance), content = COALESCE(?, content),
           answer_guide = COALESCE(?, answer_guide), category = COALESCE(?, category)
         WHERE id = ? AND user_id = ? RETURNING *`,
        [changes.importance ?? null, changes.content ?? null, changes.answer_guide ?? null, changes.category ?? null, id, userId],
      );
      return updated ? toRecord(updated) : null;
    },
    async practise(userId: number, id: number, answer: string): Promise<QuestionRecord | null> {
      const updated = await sql.get<QuestionRow>(
        'UPDATE questions SET user_answer = ?, practice_count = practice_count + 1 WHERE id = ? AND user_id = ? RETURNING *',
        [answer, id, userId],
      );
      return updated ? toRecord(updated) : null;
    },
    async flipFavorite(userId: number, id: number): Promise<QuestionRecord | null> {
      const updated = await sql.get<QuestionRow>('UPDATE questions SET is_favorite = 1 - is_favorite WHERE id = ? AND user_id = ? RETURNING *', [
        id,
        userId,
      ]);
      return updated ? toRecord(updated) : null;
    },
  };
}
