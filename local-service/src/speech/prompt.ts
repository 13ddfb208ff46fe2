// Words the recogniser should expect in a take: the user's own glossary first, then the skills of the
// interview's job, then those of the resume. The recogniser reads only a short prompt (Whisper keeps
// its last 224 tokens and drops the start, where the user's own terms are), so the list is cut short.
import { jdKeywords } from '../ai/rules/match.ts';
import { profileText } from '../ai/rules/profile.ts';
import { findSkills, readable } from '../ai/rules/text.ts';
import { cleanTerm, termIdentity } from '../../../contract/glossary.ts';
import type { JobRecord, StoredProfile } from '../../../contract/records/index.ts';

/** A Chinese character may take two tokens: this keeps the prompt well inside the recogniser's window. */
export const PROMPT_CHARS = 160;
const SEPARATOR = '、';

/**
 * The prompt of the groups' terms in order, each term once (its first spelling), whole terms only,
 * ending before the term that would pass `limit` characters.
 */
export function recognitionPrompt(groups: ReadonlyArray<readonly string[]>, limit = PROMPT_CHARS): string {
  const seen = new Set<string>();
  let prompt = '';
  for (const group of groups) {
    for (const raw of group) {
      const term = cleanTerm(raw);
      const key = termIdentity(term);
      if (term === '' || seen.has(key)) continue;
      const next = prompt === '' ? term : `${prompt}${SEPARATOR}${term}`;
      if (next.length > limit) return prompt;
      seen.add(key);
      prompt = next;
    }
  }
  return prompt;
}

/** The skills a job asks for, as the built-in engine reads them from its JD. */
export const jobTerms = (job: JobRecord | null): string[] => (job ? jdKeywords(job) : []);

/** The known skills a resume names anywhere in its profile. */
export const resumeTerms = (profile: StoredProfile | null | undefined): string[] => (profile ? findSkills(readable(profileText(profile))) : []);
