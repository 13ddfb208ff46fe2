/** What the recognised text of an answer says about its delivery: how much was said, and the filler words. */

const HAN = /\p{Script=Han}/gu;
const DIGIT = /[0-9]/g;
const LATIN_WORD = /[A-Za-z]+(?:['’][A-Za-z]+)*/g;

/**
 * Chinese characters, Latin words and digits: the units of pace. A number is read out digit by digit
 * or as about as many characters ("2026", "40"), and full-width letters and digits count as their
 * ordinary forms.
 */
export function spokenUnits(text: string): number {
  const plain = text.normalize('NFKC');
  return (plain.match(HAN)?.length ?? 0) + (plain.match(DIGIT)?.length ?? 0) + (plain.match(LATIN_WORD)?.length ?? 0);
}

/** Interjections that are never part of another word: they count wherever they stand. */
const ALWAYS_FILLER = new Set(['嗯', '呃']);
/** Interjections that also occur inside words (金额, 好啊): they count only standing on their own. */
const INTERJECTIONS = /^[嗯呃额啊]+$/u;
/** Connectives that are fillers when repeated back to back or standing alone. */
const LINKING = ['那个', '就是', '然后'] as const;
const SEPARATOR = /[\s\p{P}\p{S}]/u;

export interface FillerCount {
  count: number;
  /** How often each filler word occurred. */
  words: Record<string, number>;
}

interface Clause {
  text: string;
  start: number;
}

/** The text between punctuation marks and spaces, where the recogniser heard a pause or a break. */
function clauses(text: string): Clause[] {
  const found: Clause[] = [];
  let start = -1;
  for (let index = 0; index <= text.length; index += 1) {
    const separator = index === text.length || SEPARATOR.test(text[index]);
    if (separator && start >= 0) {
      found.push({ text: text.slice(start, index), start });
      start = -1;
    } else if (!separator && start < 0) {
      start = index;
    }
  }
  return found;
}

/** Positions of a word in the text, each occurrence once, left to right. */
function occurrences(text: string, word: string): number[] {
  const positions: number[] = [];
  for (let at = text.indexOf(word); at >= 0; at = text.indexOf(word, at + word.length)) positions.push(at);
  return positions;
}

const onlySeparators = (text: string) => [...text].every((char) => SEPARATOR.test(char));

/** One filler word where it stands in the text. */
export interface FillerSpan {
  word: string;
  /** Index of its first character in the text. */
  at: number;
}

/** The filler words of a text with their positions: interjections in text order, then each connective. */
export function findFillers(text: string): FillerSpan[] {
  const found: FillerSpan[] = [];
  const parts = clauses(text);
  for (const clause of parts) {
    const whole = INTERJECTIONS.test(clause.text);
    for (let index = 0; index < clause.text.length; index += 1) {
      const char = clause.text[index];
      if (whole || ALWAYS_FILLER.has(char)) found.push({ word: char, at: clause.start + index });
    }
  }
  for (const word of LINKING) {
    const alone = new Set(parts.filter((clause) => clause.text === word).map((clause) => clause.start));
    const positions = occurrences(text, word);
    positions.forEach((at, index) => {
      const before = positions[index - 1];
      const after = positions[index + 1];
      // Back to back: nothing but punctuation or spaces between two of the same word.
      const counted =
        alone.has(at) ||
        (before !== undefined && onlySeparators(text.slice(before + word.length, at))) ||
        (after !== undefined && onlySeparators(text.slice(at + word.length, after)));
      if (counted) found.push({ word, at });
    });
  }
  return found;
}

export function countFillers(text: string): FillerCount {
  const words: Record<string, number> = {};
  for (const { word } of findFillers(text)) words[word] = (words[word] ?? 0) + 1;
  return { count: Object.values(words).reduce((sum, times) => sum + times, 0), words };
}
