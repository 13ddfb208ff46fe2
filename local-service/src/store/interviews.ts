import type { AiEngine } from '../../../contract/records/common.ts';
import type { InterviewRecord, InterviewReview, TranscriptMessage } from '../../../contract/records/interviews.ts';
import { now, parseJson } from './database.ts';
import type { Sql } from './sql.ts';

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
  turns: number;
  transcript: string;
  script: string;
  review: string | null;
  engine: AiEngine | null;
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
  /** Turns saved so far; a turn is saved only onto the transcript it was made from. */
  turns: number;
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
  ...(row.engine ? { engine: row.engine } : {}),
});

export function interviewsStore(sql: Sql) {
  const row = (userId: number, id: number) => sql.get<InterviewRow>('SELECT * FROM interviews WHERE id = ? AND user_id = ?', [id, userId]);
  return {
    list: async (userId: number): Promise<InterviewRecord[]> =>
      (await sql.all<InterviewRow>('SELECT * FROM interviews WHERE user_id = ? ORDER BY id DESC', [userId])).map(toRecord),
    async get(userId: number, id: number): Promise<InterviewRecord | null> {
      const found = await row(userId, id);
      return found ? toRecord(found) : null;
    },
    async state(userId: number, id: number): Promise<InterviewState | null> {
      const found = await row(userId, id);
      if (!found) return null;
      return {
        record: toRecord(found),
        jobId: found.job_id,
        script: parseJson<Record<string, unknown>>(found.script, {}),
        startedAt: found.started_at,
        chargedSeconds: found.charged_seconds,
        turns: found.turns,
      };
    },
    async create(
      userId: number,
      fields: { job: number; job_title: string; job_company: string; interview_type: string; script?: object },
    ): Promise<InterviewRecord> {
      const created = await sql.get<InterviewRow>(
        `INSERT INTO interviews (user_id, job_id, job_title, job_company, interview_type, status, script, started_at, created_at)
         VALUES (?, ?, ?, ?, ?, 'in_progress', ?, ?, ?) RETURNING *`,
        [userId, fields.job, fields.job_title, fields.job_company, fields.interview_type, JSON.stringify(fields.script ?? {}), Date.now(), now()],
      );
      return toRecord(created!);
    },
    /**
     * Saves the turn made from the transcript of `turnsBefore` turns. Answers false when the interview
     * is gone, already completed (a finished interview is final), or another turn was saved since it
     * was read (that reply's answer stands; this one would erase it).
     */
    async saveTurn(userId: number, id: number, turnsBefore: number, transcript: TranscriptMessage[], script: object): Promise<boolean> {
      const changes = await sql.run(
        `UPDATE interviews SET transcript = ?, script = ?, turns = turns + 1
         WHERE id = ? AND user_id = ? AND status != 'completed' AND turns = ?`,
        [JSON.stringify(transcript), JSON.stringify(script), id, userId, turnsBefore],
      );
      return changes > 0;
    },
    /**
     * Moves the charged time from `from` to `to` seconds; false when another request charged it
     * meanwhile, so the same seconds are never charged twice.
     */
    async moveCharged(userId: number, id: number, from: number, to: number): Promise<boolean> {
      const changes = await sql.run('UPDATE interviews SET charged_seconds = ? WHERE id = ? AND user_id = ? AND charged_seconds = ?', [
        to,
        id,
        userId,
        from,
      ]);
      return changes > 0;
    },
    /** Answers false when the interview is gone or was completed already: the first review stands. */
    async complete(
      userId: number,
      id: number,
      fields: { transcript: TranscriptMessage[]; duration_seconds: number; score: number; review: InterviewReview; engine: AiEngine },
    ): Promise<boolean> {
      const changes = await sql.run(
        `UPDATE interviews SET status = 'completed', transcript = ?, duration_seconds = ?, score = ?, review = ?, engine = ?, finished_at = ?
         WHERE id = ? AND user_id = ? AND status != 'completed'`,
        [JSON.stringify(fields.transcript), fields.duration_seconds, fields.score, JSON.stringify(fields.review), fields.engine, now(), id, userId],
      );
      return changes > 0;
    },
    async remove(userId: number, id: number): Promise<boolean> {
      return (await sql.run('DELETE FROM interviews WHERE id = ? AND user_id = ?', [id, userId])) > 0;
    },
    async totals(userId: number): Promise<{ seconds: number; count: number }> {
      const totals = (await sql.get<{ seconds: number | null; count: number }>(
        'SELECT SUM(duration_seconds) AS seconds, COUNT(*) AS count FROM interviews WHERE user_id = ?',
        [userId],
      ))!;
      return { seconds: totals.seconds ?? 0, count: totals.count };
    },
  };
}
