import type { StoredProfile } from '../../../../contract/records/resumes.ts';
import { JSON_DEPTH_LIMIT, nestsDeeperThan } from '../../../../contract/jsonDepth.ts';

const SKIPPED_KEYS = new Set(['avatar', 'id']);

/** All text of a stored profile (any keys, nested entries), without the photo and identifiers. */
export function profileText(profile: unknown): string {
  const parts: string[] = [];
  // Walked with a list of its own, not by recursion: a profile read from a resume's text may nest deeply.
  const pending: Array<[unknown, string]> = [[profile, '']];
  while (pending.length > 0) {
    const [value, key] = pending.pop()!;
    if (SKIPPED_KEYS.has(key)) continue;
    if (typeof value === 'string') {
      if (value.trim()) parts.push(value.trim());
    } else if (typeof value === 'number') {
      parts.push(String(value));
    } else if (typeof value === 'object' && value !== null) {
      const children: Array<[unknown, string]> = Array.isArray(value)
        ? value.map((item) => [item, ''])
        : Object.entries(value).map(([child, item]) => [item, child]);
      for (let index = children.length - 1; index >= 0; index -= 1) pending.push(children[index]);
    }
  }
  return parts.join('\n');
}

/** The stored profile a resume's text holds as JSON; null for other text, and for JSON nested deeper than a request may be. */
export function profileOfText(text: string): StoredProfile | null {
  if (nestsDeeperThan(text, JSON_DEPTH_LIMIT)) return null;
  try {
    const parsed: unknown = JSON.parse(text);
    return typeof parsed === 'object' && parsed !== null && !Array.isArray(parsed) ? (parsed as StoredProfile) : null;
  } catch {
    return null;
  }
}

/** The first present of several keys (the editor's or smart-fill's alternatives). */
export function member(profile: StoredProfile | null | undefined, ...keys: string[]): unknown {
  for (const key of keys) {
    const value = profile?.[key];
    if (value !== undefined && value !== null && value !== '') return value;
  }
  return undefined;
}

interface EntryLike {
  name?: unknown;
  school?: unknown;
  company?: unknown;
  project_name?: unknown;
  title?: unknown;
  role?: unknown;
  position?: unknown;
  content?: unknown;
  description?: unknown;
  start_date?: unknown;
  startDate?: unknown;
  end_date?: unknown;
  endDate?: unknown;
}

export interface EntryText {
  name: string;
  role: string;
  content: string;
  start: string;
  end: string;
}

/** Entries of one section: names, role, content and dates as written. */
export function entries(profile: StoredProfile | null | undefined, ...keys: string[]): EntryText[] {
  const value = member(profile, ...keys);
  if (typeof value === 'string') return value.trim() ? [{ name: '', role: '', content: value.trim(), start: '', end: '' }] : [];
  if (!Array.isArray(value)) return [];
  return value
    .filter((item): item is EntryLike => typeof item === 'object' && item !== null)
    .map((item) => ({
      name: String(item.name || item.school || item.company || item.project_name || item.title || ''),
      role: String(item.role || item.position || ''),
      content: String(item.content || item.description || ''),
      start: String(item.start_date || item.startDate || ''),
      end: String(item.end_date || item.endDate || ''),
    }))
    .filter((item) => item.name || item.role || item.content || item.start);
}

/** Work and internship entries: an internship is experience too. */
export const experienceEntries = (profile: StoredProfile | null | undefined): EntryText[] => [
  ...entries(profile, 'work_entries', 'work', 'experience'),
  ...entries(profile, 'internship_entries', 'internship'),
];

const month = (text: string): number | null => {
  const date = /(\d{4})\s*[年./-]?\s*(\d{1,2})?/.exec(text);
  return date ? Number(date[1]) * 12 + Math.min(12, Math.max(1, Number(date[2] ?? 1))) - 1 : null;
};

/**
 * Months of dated work and internship, overlaps counted once; an entry without an end (or "至今")
 * runs until today. Null when no entry carries a start date.
 */
export function experienceMonths(profile: StoredProfile | null | undefined, today: Date): number | null {
  const now = today.getFullYear() * 12 + today.getMonth();
  const spans = experienceEntries(profile).flatMap(({ start, end }) => {
    const from = month(start);
    if (from === null) return [];
    // Both ends' months are worked.
    const to = Math.min(month(end) ?? now, now) + 1;
    return to > from ? [[from, to] as const] : [];
  }).sort((a, b) => a[0] - b[0]);
  if (spans.length === 0) return null;
  let months = 0;
  let reached = -Infinity;
  for (const [from, to] of spans) {
    const start = Math.max(from, reached);
    if (to > start) months += to - start;
    reached = Math.max(reached, to);
  }
  return months;
}

export const textOf = (profile: StoredProfile | null | undefined, ...keys: string[]): string => {
  const value = member(profile, ...keys);
  return typeof value === 'string' ? value.trim() : '';
};

/** Profile completeness by the sixteen items the interface counts, as a whole percentage. */
export function completeness(profile: StoredProfile | null | undefined): number {
  const filled = (value: unknown): boolean => {
    if (typeof value === 'string') return value.trim() !== '';
    if (Array.isArray(value)) return value.some(filled);
    if (typeof value === 'object' && value !== null) return Object.values(value).some(filled);
    return Boolean(value);
  };
  const items = ['name', 'mobile', 'email', 'gender', 'birthdate', 'avatar', 'target_title', 'intended_city', 'expected_salary',
    'available_date', 'education', 'work', 'internship', 'projects', 'honors', 'summary'];
  const count = items.filter((key) =>
    filled(key === 'target_title' ? member(profile, 'target_title', 'title') : profile?.[key])).length;
  return Math.floor((count / 16) * 100 + 0.5);
}
