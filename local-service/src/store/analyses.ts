import type { AnalysisRecord } from '../../../interface/service/records.ts';
import { now, parseJson, type Db } from './database.ts';

interface AnalysisRow {
  id: number;
  analysis_type: string;
  job_id: number | null;
  score: number;
  job_title: string;
  job_company: string;
  result: string;
  created_at: string;
}

export interface NewAnalysis {
  analysis_type: 'job' | 'resume' | 'match';
  job: number | null;
  score: number;
  job_title: string;
  job_company: string;
  result: object;
}

const toRecord = (row: AnalysisRow): AnalysisRecord => ({
  id: row.id,
  analysis_type: row.analysis_type,
  job: row.job_id,
  score: row.score,
  job_title: row.job_title,
  job_company: row.job_company,
  result: parseJson(row.result, {}),
  create_datetime: row.created_at,
});

export function analysesStore(db: Db) {
  const list = db.prepare<[number], AnalysisRow>('SELECT * FROM analyses WHERE user_id = ? ORDER BY id DESC');
  const get = db.prepare<[number, number], AnalysisRow>('SELECT * FROM analyses WHERE id = ? AND user_id = ?');
  return {
    list: (userId: number): AnalysisRecord[] => list.all(userId).map(toRecord),
    create(userId: number, analysis: NewAnalysis): AnalysisRecord {
      const id = Number(
        db
          .prepare(
            `INSERT INTO analyses (user_id, analysis_type, job_id, score, job_title, job_company, result, created_at)
             VALUES (?, ?, ?, ?, ?, ?, ?, ?)`,
          )
          .run(userId, analysis.analysis_type, analysis.job, analysis.score, analysis.job_title, analysis.job_company,
            JSON.stringify(analysis.result), now()).lastInsertRowid,
      );
      return toRecord(get.get(id, userId)!);
    },
  };
}
