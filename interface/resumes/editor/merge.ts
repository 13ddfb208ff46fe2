// Merging a smart-fill answer into the editor: what the answer brings replaces, the rest stays.
import type { ResumeProfile } from '../../../contract/records/resumes';
import {
  ENTRY_SECTIONS, HONOR_KEYS, firstPresent, normalizeEntries, readHonors, toText, type LooseObject,
} from '../../service/profile';

const PLAIN_FIELDS = [
  'name', 'mobile', 'email', 'gender', 'birthdate', 'work_years', 'intended_city', 'expected_salary',
  'available_date', 'summary',
] as const;

export function mergeSmartFill(current: ResumeProfile, answer: LooseObject): ResumeProfile {
  const merged: ResumeProfile = { ...current };
  for (const field of PLAIN_FIELDS) {
    if (answer[field]) merged[field] = toText(answer[field]);
  }
  const avatar = answer.avatar || answer.resume_photo_url;
  if (avatar) merged.avatar = toText(avatar);
  const title = answer.target_title || answer.title;
  if (title) merged.target_title = toText(title);
  for (const section of ENTRY_SECTIONS) {
    const value = firstPresent(answer, section.keys);
    if (value) merged[section.key] = normalizeEntries(value);
  }
  const honors = firstPresent(answer, HONOR_KEYS);
  if (Array.isArray(honors)) merged.honors = readHonors(honors);
  return merged;
}
