// How deeply a JSON body may nest: the service refuses deeper bodies, and reads no deeper stored text
// as a record.

/** The deepest nesting of objects and arrays a JSON body may have; the app's own records need a handful. */
export const JSON_DEPTH_LIMIT = 64;

const [QUOTE, BACKSLASH, OPEN_BRACE, CLOSE_BRACE, OPEN_BRACKET, CLOSE_BRACKET] = [...'"\\{}[]'].map((c) => c.charCodeAt(0));

/**
 * Whether JSON text nests objects and arrays deeper than the limit. Read in one pass over the text, so a
 * deep body is refused before anything recurses over it (parsing, checking, writing it back).
 */
export function nestsDeeperThan(text: string, limit: number): boolean {
  let depth = 0;
  let inString = false;
  for (let index = 0; index < text.length; index += 1) {
    const code = text.charCodeAt(index);
    if (inString) {
      if (code === BACKSLASH) index += 1;
      else if (code === QUOTE) inString = false;
    } else if (code === QUOTE) {
      inString = true;
    } else if (code === OPEN_BRACE || code === OPEN_BRACKET) {
      depth += 1;
      if (depth > limit) return true;
    } else if (code === CLOSE_BRACE || code === CLOSE_BRACKET) {
      depth -= 1;
    }
  }
  return false;
}
