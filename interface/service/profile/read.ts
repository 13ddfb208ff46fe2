// Reading a stored profile or a smart-fill answer into the editor's form values. Either source may
// use alternative keys, and smart-fill answers come in loose shapes, so everything is read leniently.
import type { CustomField, ProfileEntry, ResumeProfile } from '../../../contract/records/resumes';
import { ENTRY_SECTIONS, HONOR_KEYS, TARGET_TITLE_KEYS } from './profileOptions';

export type LooseObject = Record<string, unknown>;

export function isObject(value: unknown): value is LooseObject {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

export function newId(): string {
  return crypto.randomUUID();
}

/** Text form of a loose value; absent and null give empty text. */
export function toText(value: unknown): string {
  if (value === undefined || value === null) return '';
  if (typeof value === 'string') return value;
  if (typeof value === 'object') return JSON.stringify(value);
  return String(value);
}

function truthyText(value: unknown): string {
  return value ? toText(value) : '';
}

/** Value of the first key that is neither absent, null nor the empty text (an empty list counts). */
export function firstPresent(source: LooseObject, keys: readonly string[]): unknown {
  for (const key of keys) {
    const value = source[key];
    if (value !== undefined && value !== null && value !== '') return value;
  }
  return undefined;
}

function firstTruthy(source: LooseObject, keys: readonly string[]): unknown {
  for (const key of keys) {
    if (source[key]) return source[key];
  }
  return undefined;
}

export function blankEntry(): ProfileEntry {
  return { id: newId(), name: '', secondary: '', role: '', start_date: '', end_date: '', content: '' };
}

function contentText(value: unknown): string {
  if (Array.isArray(value)) return value.map(toText).join('\n');
  return toText(value);
}

function readEntry(element: unknown): ProfileEntry {
  if (!isObject(element)) return blankEntry();
  const id = element.id;
  return {
    id: id === undefined || id === null || id === '' ? newId() : toText(id),
    name: truthyText(firstTruthy(element, ['name', 'school', 'company', 'project_name', 'title'])),
    secondary: truthyText(firstTruthy(element, ['secondary', 'major', 'department', 'industry', 'project_type'])),
    role: truthyText(firstTruthy(element, ['role', 'position', 'degree'])),
    start_date: truthyText(firstTruthy(element, ['start_date', 'startDate'])),
    end_date: truthyText(firstTruthy(element, ['end_date', 'endDate'])),
    content: contentText(firstTruthy(element, ['content', 'detail', 'description', 'responsibilities'])),
  };
}

/** An entry list from the value found for it; never empty. */
export function normalizeEntries(value: unknown): ProfileEntry[] {
  if (typeof value === 'string' && value.trim() !== '') {
    return [{ ...blankEntry(), content: value.trim() }];
  }
  if (Array.isArray(value) && value.length > 0) return value.map(readEntry);
  return [blankEntry()];
}

export function readHonors(value: unknown): string[] {
  if (!Array.isArray(value)) return [];
  return value
    .map((element) => (isObject(element) ? toText(element.name) : toText(element)))
    .filter((honor) => honor !== '');
}

function readCustomFields(value: unknown): CustomField[] {
  if (!Array.isArray(value)) return [];
  return value.map((element) => {
    const field = isObject(element) ? element : {};
    const id = toText(field.id);
    return { id: id === '' ? newId() : id, title: toText(field.title), value: toText(field.value) };
  });
}

/** The editor's form values from a stored profile or smart-fill answer (absent = empty object). */
export function readProfile(source: unknown, userMobile = ''): ResumeProfile {
  const data = isObject(source) ? source : {};
  const text = (key: string) => truthyText(data[key]);
  const entries = (key: (typeof ENTRY_SECTIONS)[number]['key']) => {
    const section = ENTRY_SECTIONS.find((candidate) => candidate.key === key)!;
    return normalizeEntries(firstPresent(data, section.keys));
  };
  return {
    name: text('name'),
    mobile: text('mobile') || userMobile,
    email: text('email'),
    gender: text('gender'),
    birthdate: text('birthdate'),
    work_years: text('work_years'),
    avatar: text('avatar'),
    target_title: truthyText(firstPresent(data, TARGET_TITLE_KEYS)),
    intended_city: text('intended_city'),
    expected_salary: text('expected_salary'),
    available_date: text('available_date'),
    education: entries('education'),
    work: entries('work'),
    internship: entries('internship'),
    projects: entries('projects'),
    honors: readHonors(firstPresent(data, HONOR_KEYS)),
    summary: text('summary'),
    custom_fields: readCustomFields(data.custom_fields),
  };
}
