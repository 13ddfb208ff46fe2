import type { QuestionRecord } from '../../../interface/service/records.ts';
import { now, type Db } from './database.ts';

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
}

export interface NewQuestion {
  job: number | null;
  category: string;
  importance: number;
  content: string;
  answer_guide: string;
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
});

export function questionsStore(db: Db) {
  const list = db.prepare<[number], QuestionRow>('SELECT * FROM questions WHERE user_id = ? ORDER BY id DESC');
  const get = db.prepare<[number, number], QuestionRow>('SELECT * FROM questions WHERE id = ? AND user_id = ?');
  const insert = db.prepare(
    `INSERT INTO questions (user_id, job_id, category, importance, content, answer_guide, created_at)
     VALUES (@user_id, @job, @category, @importance, @content, @answer_guide, @created_at)`,
  );
  return {
    list: (userId: number): QuestionRecord[] => list.all(userId).map(toRecord),
    get(userId: number, id: number): QuestionRecord | null {
      const row = get.get(id, userId);
      return row ? toRecord(row) : null;
    },
    contentsForJob(userId: number, jobId: number): Set<string> {
      return new Set(
        db
          .prepare<[number, number], { content: string }>('SELECT content FROM questions WHERE user_id = ? AND job_id = ?')
          .all(userId, jobId)
          .map((row) => row.content),
      );
    },
    createMany(userId: number, questions: NewQuestion[]): QuestionRecord[] {
      const stamp = now();
      return db.transaction(() =>
        questions.map((question) => {
          const id = Number(insert.run({ user_id: userId, ...question, created_at: stamp }).lastInsertRowid);
          return toRecord(get.get(id, userId)!);
        }),
      )();
    },
    update(userId: number, id: number, changes: { importance?: number; content?: string; answer_guide?: string; category?: string }): QuestionRecord | null {
      const row = get.get(id, userId);
      if (!row) return null;
      db.prepare(
        'UPDATE questions SET importance = ?, content = ?, answer_guide = ?, category = ? WHERE id = ? AND user_id = ?',
      ).run(
        changes.importance ?? row.importance,
        changes.content ?? row.content,
        changes.answer_guide ?? row.answer_guide,
        changes.category ?? row.category,
        id,
        userId,
      );
      return this.get(userId, id);
    },
    practise(userId: number, id: number, answer: string): QuestionRecord | null {
      db.prepare('UPDATE questions SET user_answer = ?, practice_count = practice_count + 1 WHERE id = ? AND user_id = ?').run(
        answer,
        id,
        userId,
      );
      return this.get(userId, id);
    },
    flipFavorite(userId: number, id: number): QuestionRecord | null {
      db.prepare('UPDATE questions SET is_favorite = 1 - is_favorite WHERE id = ? AND user_id = ?').run(id, userId);
      return this.get(userId, id);
    },
  };
}
