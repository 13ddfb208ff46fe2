import type { JobRecord } from '../../../interface/service/records.ts';
import { now, parseJson, type Db } from './database.ts';

interface JobRow {
  id: number;
  title: string;
  company: string;
  salary: string;
  experience: string;
  education: string;
  city: string;
  jd_text: string;
  source: string;
  ai_description: string;
  responsibilities: string;
  requirements: string;
  skills: string;
  created_at: string;
  updated_at: string;
}

export interface JobContent {
  title: string;
  company: string;
  salary: string;
  experience: string;
  education: string;
  jd_text: string;
}

export interface JobInsights {
  city: string;
  ai_description: string;
  responsibilities: string[];
  requirements: string[];
  skills: string[];
}

const toRecord = (row: JobRow): JobRecord => ({
  id: row.id,
  title: row.title,
  company: row.company,
  salary: row.salary,
  experience: row.experience,
  education: row.education,
  city: row.city,
  jd_text: row.jd_text,
  source: row.source,
  ai_description: row.ai_description,
  responsibilities: parseJson<string[]>(row.responsibilities, []),
  requirements: parseJson<string[]>(row.requirements, []),
  skills: parseJson<string[]>(row.skills, []),
  create_datetime: row.created_at,
  update_datetime: row.updated_at,
});

const insightColumns = (insights: JobInsights) => ({
  city: insights.city,
  ai_description: insights.ai_description,
  responsibilities: JSON.stringify(insights.responsibilities),
  requirements: JSON.stringify(insights.requirements),
  skills: JSON.stringify(insights.skills),
});

export function jobsStore(db: Db) {
  const list = db.prepare<[number], JobRow>('SELECT * FROM jobs WHERE user_id = ? ORDER BY id DESC');
  const get = db.prepare<[number, number], JobRow>('SELECT * FROM jobs WHERE id = ? AND user_id = ?');
  return {
    list: (userId: number): JobRecord[] => list.all(userId).map(toRecord),
    get(userId: number, id: number): JobRecord | null {
      const row = get.get(id, userId);
      return row ? toRecord(row) : null;
    },
    create(userId: number, content: JobContent, source: string, insights: JobInsights): JobRecord {
      const stamp = now();
      const id = Number(
        db
          .prepare(
            `INSERT INTO jobs (user_id, title, company, salary, experience, education, jd_text, source,
               city, ai_description, responsibilities, requirements, skills, created_at, updated_at)
             VALUES (@user_id, @title, @company, @salary, @experience, @education, @jd_text, @source,
               @city, @ai_description, @responsibilities, @requirements, @skills, @stamp, @stamp)`,
          )
          .run({ user_id: userId, ...content, source, ...insightColumns(insights), stamp }).lastInsertRowid,
      );
      return toRecord(get.get(id, userId)!);
    },
    update(userId: number, id: number, content: JobContent, insights: JobInsights): JobRecord | null {
      db.prepare(
        `UPDATE jobs SET title = @title, company = @company, salary = @salary, experience = @experience,
           education = @education, jd_text = @jd_text, city = @city, ai_description = @ai_description,
           responsibilities = @responsibilities, requirements = @requirements, skills = @skills, updated_at = @stamp
         WHERE id = @id AND user_id = @user_id`,
      ).run({ ...content, ...insightColumns(insights), stamp: now(), id, user_id: userId });
      return this.get(userId, id);
    },
    remove(userId: number, id: number): boolean {
      return db.prepare('DELETE FROM jobs WHERE id = ? AND user_id = ?').run(id, userId).changes > 0;
    },
  };
}
