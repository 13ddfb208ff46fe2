// Resume profile: reading rules for stored profiles and smart-fill answers, and the completeness
// that the editor shows and that gates resume analysis and job match analysis.
export { profileCompleteness } from './completeness';
export {
  blankEntry,
  firstPresent,
  isObject,
  newId,
  normalizeEntries,
  readHonors,
  readProfile,
  toText,
  type LooseObject,
} from './read';
export {
  AVAILABILITY_OPTIONS,
  AVAILABILITY_PLACEHOLDER,
  ENTRY_SECTIONS,
  GENDER_OPTIONS,
  GENDER_PLACEHOLDER,
  HONOR_KEYS,
  TARGET_TITLE_KEYS,
  WORK_YEARS_OPTIONS,
  WORK_YEARS_PLACEHOLDER,
  type EntrySection,
  type EntrySectionKey,
} from './profileOptions';
