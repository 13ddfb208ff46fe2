// The user's glossary as both programs read it: its bounds, and what makes two terms one.

export const GLOSSARY_LIMITS = { terms: 50, termChars: 30 } as const;

/** A term as kept and sent: one line, single spaces, no ends of blank. */
export const cleanTerm = (text: string): string => text.replace(/[\p{Cc}\u2028\u2029]/gu, ' ').replace(/\s+/g, ' ').trim();

/** "Redis", "redis" and "ＲＥＤＩＳ" name one term. */
export const termIdentity = (term: string): string => term.normalize('NFKC').toLowerCase();
