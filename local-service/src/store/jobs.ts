import type { JdBreakdown, JobFields, JobRecord } from '../../../contract/records/jobs.ts';
import { now, parseJson } from './database.ts';
import type { Sql } from './sql.ts';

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

const insightValues = (insights: JdBreakdown) => [
  insights.city,
  insights.ai_description,
  JSON.stringify(insights.responsibilities),
  JSON.stringify(insights.requirements),
  JSON.stringify(insights.skills),
];

const contentValues = (content: JobFields) => [content.title, content.company, content.salary, content.experience, content.education, content.jd_text];

export function jobsStore(sql: Sql) {
  return {
    list: async (userId: number): Promise<JobRecord[]> =>
      (await sql.all<JobRow>('SELECT * FROM jobs WHERE user_id = ? ORDER BY id DESC', [userId])).map(toRecord),
    async get(userId: number, id: number): Promise<JobRecord | null> {
      const row = await sql.get<JobRow>('SELECT * FROM jobs WHERE id = ? AND user_id = ?', [id, userId]);
      return row ? toRecord(row) : null;
    },
    async create(userId: number, content: JobFields, source: string, insights: JdBreakdown): Promise<JobRecord> {
      const stamp = now();
      const row = await sql.get<JobRow>(
        `INSERT INTO jobs (user_id, title, company, salary, experience, education, jd_text, source,
           city, ai_description, responsibilities, requirements, skills, created_at, updated_at)
         VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING *`,
        [userId, ...contentValues(content), source, ...insightValues(insights), stamp, stamp],
      );
      return toRecord(row!);
    },
    async update(userId: number, id: number, content: JobFields, insights: JdBreakdown): Promise<JobRecord | null> {
      await sql.run(
        `UPDATE jobs SET title = ?, company = ?, salary = ?, experience = ?, education = ?, jd_text = ?,
           city = ?, ai_description = ?, responsibilities = ?, requirements = ?, skills = ?, updated_at = ?
         WHERE id = ? AND user_id = ?`,
        [...contentValues(content), ...insightValues(insights), now(), id, userId],
      );
      return this.get(userId, id);
    },
    async remove(userId: number, id: number): Promise<boolean> {
      return (await sql.run('DELETE FROM jobs WHERE id = ? AND user_id = ?', [id, userId])) > 0;
    },
  };
}
