// Profile completeness: how many of sixteen items hold something, as a whole percentage.
import { isObject, type LooseObject } from './read';

const ITEMS = [
  'name', 'mobile', 'email', 'gender', 'birthdate', 'avatar', 'target_title', 'intended_city',
  'expected_salary', 'available_date', 'education', 'work', 'internship', 'projects', 'honors', 'summary',
] as const;

function isFilled(value: unknown): boolean {
  if (typeof value === 'string') return value.trim() !== '';
  if (Array.isArray(value)) return value.some(isFilled);
  if (isObject(value)) return Object.values(value).some(isFilled);
  return Boolean(value);
}

function itemValue(profile: LooseObject, item: (typeof ITEMS)[number]): unknown {
  if (item === 'target_title') {
    const title = profile.target_title;
    return title === undefined || title === null || title === '' ? profile.title : title;
  }
  return profile[item];
}

/** Whole percentage 0–100 of filled items; anything that is not an object counts as empty. */
export function profileCompleteness(profile: unknown): number {
  const data: LooseObject = isObject(profile) ? profile : {};
  const filled = ITEMS.filter((item) => isFilled(itemValue(data, item))).length;
  return Math.floor((filled * 100) / ITEMS.length + 0.5);
}
