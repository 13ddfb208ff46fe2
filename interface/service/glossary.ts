// The user's own glossary: technical terms the recogniser should expect, kept on this machine per
// user and sent with every take. It goes with the account, not with a sign-out.
import { cleanTerm, GLOSSARY_LIMITS, termIdentity } from '../../contract/glossary';
import { SessionStore } from './session';
import { onUserDataCleared } from './userData';

const PREFIX = 'qurel.glossary.';
const keyOf = (user: string) => `${PREFIX}${encodeURIComponent(user)}`;

export type AddTermResult = { added: true; terms: string[] } | { added: false; problem: string };

export const TERM_TOO_LONG_TEXT = `每个术语不能超过 ${GLOSSARY_LIMITS.termChars} 个字`;
export const GLOSSARY_FULL_TEXT = `最多保存 ${GLOSSARY_LIMITS.terms} 个常用术语，请先删除不再需要的术语`;


/** The signed-in user's terms in the order they were added; none when signed out. */
export function readGlossary(): string[] {
  const user = SessionStore.userKey();
  if (user === null) return [];
  try {
    const value: unknown = JSON.parse(localStorage.getItem(keyOf(user)) ?? '[]');
    if (!Array.isArray(value)) return [];
    const terms = value.filter((term): term is string => typeof term === 'string' && term !== '' && term.length <= GLOSSARY_LIMITS.termChars);
    return terms.slice(0, GLOSSARY_LIMITS.terms);
  } catch {
    return [];
  }
}

function store(terms: string[]): void {
  const user = SessionStore.userKey();
  if (user !== null) localStorage.setItem(keyOf(user), JSON.stringify(terms));
}

/**
 * Adds a term at the end. A term already there (in any case or width) is left as it is and counts
 * as added; a blank one adds nothing.
 */
export function addTerm(text: string): AddTermResult {
  const term = cleanTerm(text);
  const terms = readGlossary();
  if (term === '' || terms.some((known) => termIdentity(known) === termIdentity(term))) return { added: true, terms };
  if (term.length > GLOSSARY_LIMITS.termChars) return { added: false, problem: TERM_TOO_LONG_TEXT };
  if (terms.length >= GLOSSARY_LIMITS.terms) return { added: false, problem: GLOSSARY_FULL_TEXT };
  const next = [...terms, term];
  store(next);
  return { added: true, terms: next };
}

export function removeTerm(term: string): string[] {
  const next = readGlossary().filter((known) => known !== term);
  store(next);
  return next;
}

onUserDataCleared((leaving) => {
  const user = SessionStore.userKey();
  if (leaving === 'account-deleted' && user !== null) localStorage.removeItem(keyOf(user));
});
