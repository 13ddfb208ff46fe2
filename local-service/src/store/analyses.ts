import type { AiEngine } from '../../../contract/records/common.ts';
import type { AnalysisRecord, AnalysisType } from '../../../contract/records/training.ts';
import { now, parseJson } from './database.ts';
import type { Sql } from './sql.ts';

interface AnalysisRow {
  id: number;
  analysis_type: string;
  job_id: number | null;
  score: number;
  job_title: string;
  job_company: string;
  result: string;
  created_at: string;
  engine: AiEngine | null;
}

export interface NewAnalysis {
  analysis_type: AnalysisType;
  job: number | null;
  score: number;
  job_title: string;
  job_company: string;
  result: object;
  engine: AiEngine;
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
  ...(row.engine ? { engine: row.engine } : {}),
});

export function analysesStore(sql: Sql) {
  return {
    list: async (userId: number): Promise<AnalysisRecord[]> =>
      (await sql.all<AnalysisRow>('SELECT * FROM analyses WHERE user_id = ? ORDER BY id DESC', [userId])).map(toRecord),
    async create(userId: number, analysis: NewAnalysis): Promise<AnalysisRecord> {
      const row = await sql.get<AnalysisRow>(
        `INSERT INTO analyses (user_id, analysis_type, job_id, score, job_title, job_company, result, engine, created_at)
         VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING *`,
        [userId, analysis.analysis_type, analysis.job, analysis.score, analysis.job_title, analysis.job_company,
          JSON.stringify(analysis.result), analysis.engine, now()],
      );
      return toRecord(row!);
    },
  };
}
