import type { ResumeRecord, StoredProfile } from '../../../interface/service/records.ts';
import { now, parseJson, type Db } from './database.ts';

interface ResumeRow {
  id: number;
  name: string;
  file_type: string;
  file_token: string | null;
  file_name: string;
  file_size: number;
  status: string;
  parsed_text: string;
  parsed_data: string | null;
  created_at: string;
  updated_at: string;
}

export interface StoredFile {
  token: string;
  /** Name of the file inside the data directory's file folder. */
  fileName: string;
  name: string;
  fileType: string;
  size: number;
}

const toRecord = (row: ResumeRow): ResumeRecord => ({
  id: row.id,
  name: row.name,
  file_url: row.file_token ? `/files/${row.file_token}/${encodeURIComponent(row.name || 'resume')}` : '',
  file_type: row.file_type,
  file_size: row.file_size,
  status: row.status,
  parsed_text: row.parsed_text,
  parsed_data: parseJson<StoredProfile | null>(row.parsed_data, null),
  create_datetime: row.created_at,
  update_datetime: row.updated_at,
});

export function resumesStore(db: Db) {
  const list = db.prepare<[number], ResumeRow>('SELECT * FROM resumes WHERE user_id = ? ORDER BY updated_at DESC, id DESC');
  const get = db.prepare<[number, number], ResumeRow>('SELECT * FROM resumes WHERE id = ? AND user_id = ?');
  const current = db.prepare<[number], ResumeRow>(
    'SELECT * FROM resumes WHERE user_id = ? ORDER BY updated_at DESC, id DESC LIMIT 1',
  );
  return {
    list: (userId: number): ResumeRecord[] => list.all(userId).map(toRecord),
    get(userId: number, id: number): ResumeRecord | null {
      const row = get.get(id, userId);
      return row ? toRecord(row) : null;
    },
    current(userId: number): ResumeRecord | null {
      const row = current.get(userId);
      return row ? toRecord(row) : null;
    },
    /** File names of all of a user's stored files (for cleanup). */
    storedFiles(userId: number): string[] {
      return db
        .prepare<[number], { file_name: string }>("SELECT file_name FROM resumes WHERE user_id = ? AND file_name != ''")
        .all(userId)
        .map((row) => row.file_name);
    },
    fileByToken(token: string): { fileName: string; fileType: string; name: string } | null {
      const row = db
        .prepare<[string], ResumeRow>('SELECT * FROM resumes WHERE file_token = ?')
        .get(token);
      return row ? { fileName: row.file_name, fileType: row.file_type, name: row.name } : null;
    },
    /**
     * One resume per user: an upload puts the new file into the user's resume in place, so its id and
     * online profile stay (saves already on their way still find it), and removes any older rows.
     * Answers the record and the replaced file names.
     */
    replaceFile(userId: number, file: StoredFile, parsedText: string): { record: ResumeRecord; replaced: string[] } {
      return db.transaction(() => {
        const replaced = this.storedFiles(userId);
        const previous = current.get(userId);
        const stamp = now();
        let id: number;
        if (previous) {
          id = previous.id;
          db.prepare('DELETE FROM resumes WHERE user_id = ? AND id != ?').run(userId, id);
          db.prepare(
            `UPDATE resumes SET name = ?, file_type = ?, file_token = ?, file_name = ?, file_size = ?, status = 'uploaded',
               parsed_text = ?, updated_at = ?
             WHERE id = ?`,
          ).run(file.name, file.fileType, file.token, file.fileName, file.size, parsedText, stamp, id);
        } else {
          id = Number(
            db
              .prepare(
                `INSERT INTO resumes (user_id, name, file_type, file_token, file_name, file_size, status, parsed_text,
                   created_at, updated_at)
                 VALUES (?, ?, ?, ?, ?, ?, 'uploaded', ?, ?, ?)`,
              )
              .run(userId, file.name, file.fileType, file.token, file.fileName, file.size, parsedText, stamp, stamp).lastInsertRowid,
          );
        }
        return { record: toRecord(get.get(id, userId)!), replaced };
      })();
    },
    /** Stores the profile; only a parse (which brings the resume's text along) marks the file parsed. */
    updateProfile(userId: number, id: number, profile: StoredProfile, parsedText: string | undefined): ResumeRecord | null {
      const changes = db
        .prepare(
          `UPDATE resumes SET parsed_data = ?, parsed_text = COALESCE(?, parsed_text),
             status = CASE WHEN ? IS NULL THEN status ELSE 'completed' END, updated_at = ?
           WHERE id = ? AND user_id = ?`,
        )
        .run(JSON.stringify(profile), parsedText ?? null, parsedText ?? null, now(), id, userId).changes;
      return changes > 0 ? this.get(userId, id) : null;
    },
    /** The online resume of a user without a file; an existing resume gets the profile instead. */
    createOnline(userId: number, profile: StoredProfile): ResumeRecord {
      const existing = current.get(userId);
      if (existing) return this.updateProfile(userId, existing.id, profile, undefined)!;
      const stamp = now();
      const id = Number(
        db
          .prepare(
            `INSERT INTO resumes (user_id, name, status, parsed_data, created_at, updated_at)
             VALUES (?, '在线简历', 'completed', ?, ?, ?)`,
          )
          .run(userId, JSON.stringify(profile), stamp, stamp).lastInsertRowid,
      );
      return toRecord(get.get(id, userId)!);
    },
  };
}
