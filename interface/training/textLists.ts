// Service texts arrive either as lists or as one text with mixed separators.
const SEPARATORS = /[、，,\n]/;

/** A list gives its elements as text; a text is split at "、", "，", "," and line feeds; anything else gives nothing. */
export function normaliseTextList(value: unknown): string[] {
  if (Array.isArray(value)) return value.map((element) => String(element));
  if (typeof value === 'string') {
    return value
      .split(SEPARATORS)
      .map((piece) => piece.trim())
      .filter((piece) => piece !== '');
  }
  return [];
}
