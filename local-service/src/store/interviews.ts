import type { InterviewRecord, InterviewReview, TranscriptMessage } from '../../../interface/service/records.ts';
import { now, parseJson, type Db } from './database.ts';

interface InterviewRow {
  id: number;
  job_id: number | null;
  job_title: string;
  job_company: string;
  interview_type: string;
  status: string;
  score: number;
  duration_seconds: number;
  charged_seconds: number;
  transcript: string;
  script: string;
  review: string | null;
  started_at: number;
  created_at: string;
  finished_at: string | null;
}

/** An interview with the service-side state the interviewer keeps between replies. */
export interface InterviewState {
  record: InterviewRecord;
  jobId: number | null;
  script: Record<string, unknown>;
  startedAt: number;
  chargedSeconds: number;
}

const toRecord = (row: InterviewRow): InterviewRecord => ({
  id: row.id,
  job: row.job_id,
  job_title: row.job_title,
  job_company: row.job_company,
  interview_type: row.interview_type,
  status: row.status,
  score: row.score,
  duration_seconds: row.duration_seconds,
  create_datetime: row.created_at,
  transcript: parseJson<TranscriptMessage[]>(row.transcript, []),
  review: parseJson<InterviewReview | null>(row.review, null) ?? {},
});

export function interviewsStore(db: Db) {
  const list = db.prepare<[number], InterviewRow>('SELECT * FROM interviews WHERE user_id = ? ORDER BY id DESC');
  const get = db.prepare<[number, number], InterviewRow>('SELECT * FROM interviews WHERE id = ? AND user_id = ?');
  return {
    list: (userId: number): InterviewRecord[] => list.all(userId).map(toRecord),
    get(userId: number, id: number): InterviewRecord | null {
      const row = get.get(id, userId);
      return row ? toRecord(row) : null;
    },
    state(userId: number, id: number): InterviewState | null {
      const row = get.get(id, userId);
      if (!row) return null;
      return {
        record: toRecord(row),
        jobId: row.job_id,
        script: parseJson<Record<string, unknown>>(row.script, {}),
        startedAt: row.started_at,
        chargedSeconds: row.charged_seconds,
      };
    },
    create(
      userId: number,
      fields: { job: number; job_title: string; job_company: string; interview_type: string; script?: object },
    ): InterviewRecord {
      const id = Number(
        db
          .prepare(
            `INSERT INTO interviews (user_id, job_id, job_title, job_company, interview_type, status, script, started_at, created_at)
             VALUES (?, ?, ?, ?, ?, 'in_progress', ?, ?, ?)`,
          )
          .run(userId, fields.job, fields.job_title, fields.job_company, fields.interview_type, JSON.stringify(fields.script ?? {}), Date.now(), now())
          .lastInsertRowid,
      );
      return toRecord(get.get(id, userId)!);
    },
    /** Answers false when the interview is gone or already completed: a finished interview is final. */
    saveTurn(userId: number, id: number, transcript: TranscriptMessage[], script: object): boolean {
      return (
        db
          .prepare("UPDATE interviews SET transcript = ?, script = ? WHERE id = ? AND user_id = ? AND status != 'completed'")
          .run(JSON.stringify(transcript), JSON.stringify(script), id, userId).changes > 0
      );
    },
    setCharged(userId: number, id: number, seconds: number): void {
      db.prepare('UPDATE interviews SET charged_seconds = ? WHERE id = ? AND user_id = ?').run(seconds, id, userId);
    },
    complete(
      userId: number,
      id: number,
      fields: { transcript: TranscriptMessage[]; duration_seconds: number; score: number; review: InterviewReview },
    ): InterviewRecord | null {
      db.prepare(
        `UPDATE interviews SET status = 'completed', transcript = ?, duration_seconds = ?, score = ?, review = ?, finished_at = ?
         WHERE id = ? AND user_id = ? AND status != 'completed'`,
      ).run(JSON.stringify(fields.transcript), fields.duration_seconds, fields.score, JSON.stringify(fields.review), now(), id, userId);
      return this.get(userId, id);
    },
    remove(userId: number, id: number): boolean {
      return db.prepare('DELETE FROM interviews WHERE id = ? AND user_id = ?').run(id, userId).changes > 0;
    },
    totals(userId: number): { seconds: number; count: number } {
      const row = db
        .prepare<[number], { seconds: number | null; count: number }>(
          'SELECT SUM(duration_seconds) AS seconds, COUNT(*) AS count FROM interviews WHERE user_id = ?',
        )
        .get(userId)!;
      return { seconds: row.seconds ?? 0, count: row.count };
    },
  };
}
