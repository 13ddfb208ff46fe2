import type { ResumeRecord, StoredProfile } from '../../../contract/records/resumes.ts';
import { now, parseJson } from './database.ts';
import type { Sql } from './sql.ts';
import { withUserHeld } from './users.ts';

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

export function resumesStore(sql: Sql) {
  const row = (userId: number, id: number) => sql.get<ResumeRow>('SELECT * FROM resumes WHERE id = ? AND user_id = ?', [id, userId]);
  const current = (on: Sql, userId: number) =>
    on.get<ResumeRow>('SELECT * FROM resumes WHERE user_id = ? ORDER BY updated_at DESC, id DESC LIMIT 1', [userId]);
  const storedFiles = async (on: Sql, userId: number) =>
    (await on.all<{ file_name: string }>("SELECT file_name FROM resumes WHERE user_id = ? AND file_name != ''", [userId])).map(
      (found) => found.file_name,
    );
  const updateProfile = async (on: Sql, userId: number, id: number, profile: StoredProfile, parsedText: string | undefined) => {
    const updated =
      parsedText === undefined
        ? await on.get<ResumeRow>('UPDATE resumes SET parsed_data = ?, updated_at = ? WHERE id = ? AND user_id = ? RETURNING *', [
            JSON.stringify(profile),
            now(),
            id,
            userId,
          ])
        : await on.get<ResumeRow>(
            `UPDATE resumes SET parsed_data = ?, parsed_text = ?, status = 'completed', updated_at = ?
             WHERE id = ? AND user_id = ? RETURNING *`,
            [JSON.stringify(profile), parsedText, now(), id, userId],
          );
    return updated ? toRecord(updated) : null;
  };
  return {
    list: async (userId: number): Promise<ResumeRecord[]> =>
      (await sql.all<ResumeRow>('SELECT * FROM resumes WHERE user_id = ? ORDER BY updated_at DESC, id DESC', [userId])).map(toRecord),
    async get(userId: number, id: number): Promise<ResumeRecord | null> {
      const found = await row(userId, id);
      return found ? toRecord(found) : null;
    },
    async current(userId: number): Promise<ResumeRecord | null> {
      const found = await current(sql, userId);
      return found ? toRecord(found) : null;
    },
    /** File names of all of a user's stored files (for cleanup). */
    storedFiles: (userId: number): Promise<string[]> => storedFiles(sql, userId),
    async fileByToken(token: string): Promise<{ fileName: string; fileType: string; name: string } | null> {
      const found = await sql.get<ResumeRow>('SELECT * FROM resumes WHERE file_token = ?', [token]);
      return found ? { fileName: found.file_name, fileType: found.file_type, name: found.name } : null;
    },
    /**
     * One resume per user: an upload puts the new file into the user's resume in place, so its id and
     * online profile stay (saves already on their way still find it), and removes any older rows.
     * Answers the record and the replaced file names.
     */
    replaceFile(userId: number, file: StoredFile, parsedText: string): Promise<{ record: ResumeRecord; replaced: string[] }> {
      return withUserHeld(sql, userId, async (tx) => {
        const replaced = await storedFiles(tx, userId);
        const previous = await current(tx, userId);
        const stamp = now();
        let stored: ResumeRow | undefined;
        if (previous) {
          await tx.run('DELETE FROM resumes WHERE user_id = ? AND id != ?', [userId, previous.id]);
          stored = await tx.get<ResumeRow>(
            `UPDATE resumes SET name = ?, file_type = ?, file_token = ?, file_name = ?, file_size = ?, status = 'uploaded',
               parsed_text = ?, updated_at = ?
             WHERE id = ? RETURNING *`,
            [file.name, file.fileType, file.token, file.fileName, file.size, parsedText, stamp, previous.id],
          );
        } else {
          stored = await tx.get<ResumeRow>(
            `INSERT INTO resumes (user_id, name, file_type, file_token, file_name, file_size, status, parsed_text,
               created_at, updated_at)
             VALUES (?, ?, ?, ?, ?, ?, 'uploaded', ?, ?, ?) RETURNING *`,
            [userId, file.name, file.fileType, file.token, file.fileName, file.size, parsedText, stamp, stamp],
          );
        }
        return { record: toRecord(stored!), replaced };
      });
    },
    /** Stores the profile; only a parse (which brings the resume's text along) marks the file parsed. */
    updateProfile: (userId: number, id: number, profile: StoredProfile, parsedText: string | undefined): Promise<ResumeRecord | null> =>
      updateProfile(sql, userId, id, profile, parsedText),
    /** The online resume of a user without a file; an existing resume gets the profile instead. */
    createOnline(userId: number, profile: StoredProfile): Promise<ResumeRecord> {
      return withUserHeld(sql, userId, async (tx) => {
        const existing = await current(tx, userId);
        if (existing) return (await updateProfile(tx, userId, existing.id, profile, undefined))!;
        const stamp = now();
        const created = await tx.get<ResumeRow>(
          `INSERT INTO resumes (user_id, name, status, parsed_data, created_at, updated_at)
           VALUES (?, '在线简历', 'completed', ?, ?, ?) RETURNING *`,
          [userId, JSON.stringify(profile), stamp, stamp],
        );
        return toRecord(created!);
      });
    },
  };
}
