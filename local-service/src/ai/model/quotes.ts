// The words a model's reason puts in quotation marks, and whether they were really said. Texts are
// compared without white space, punctuation and case, so a quote survives a changed comma; an
// ellipsis inside a quote joins pieces that must each have been said.
import { fold } from './privacy.ts';

const QUOTED = /“([^“”\n]{1,300})”|「([^「」\n]{1,300})」|"([^"\n]{1,300})"/g;
const ELLIPSIS = /…+|\.{3,}|⋯+/;

/** The text for comparing: folded, lower case, without white space, punctuation or symbols. */
const plain = (text: string): string => fold(text).toLowerCase().replace(/[\s\p{P}\p{S}]+/gu, '');

/** The quoted passages of a text, in order. */
export const quotesIn = (text: string): string[] => [...text.matchAll(QUOTED)].map((match) => match[1] ?? match[2] ?? match[3]);

/** Whether the text quotes anything. */
export const quotes = (text: string): boolean => quotesIn(text).some((quote) => plain(quote) !== '');

/** A reader of one source: which quotes of a text the source does not hold. */
export function quoteChecker(source: string): (text: string) => string[] {
  const said = plain(source);
  return (text) =>
    quotesIn(text).filter((quote) => {
      const pieces = quote.split(ELLIPSIS).map(plain).filter(Boolean);
      return pieces.length > 0 && pieces.some((piece) => !said.includes(piece));
    });
}
