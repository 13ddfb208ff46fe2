// Light text marks of the resume text editor: list prefixes, bold and italic, and clearing them.

export interface TextSelection {
  text: string;
  start: number;
  end: number;
}

export interface TextMark {
  prefix: string;
  suffix: string;
}

export const TEXT_MARKS = {
  ordered: { prefix: '\n1. ', suffix: '' },
  unordered: { prefix: '\n- ', suffix: '' },
  bold: { prefix: '**', suffix: '**' },
  italic: { prefix: '*', suffix: '*' },
} satisfies Record<string, TextMark>;

/** Wraps the selection in the mark; the selection moves by the prefix so it covers the same characters. */
export function insertMark({ text, start, end }: TextSelection, mark: TextMark): TextSelection {
  const from = Math.min(start, end);
  const to = Math.max(start, end);
  return {
    text: text.slice(0, from) + mark.prefix + text.slice(from, to) + mark.suffix + text.slice(to),
    start: from + mark.prefix.length,
    end: to + mark.prefix.length,
  };
}

// A marker is looked for from the start of the first line of the white space before it: the start of
// the text, a line after one with text, or a line that starts with text. Tried from every line of a long
// blank stretch, the pattern would read the stretch once for each of its lines.
const BREAK = '\\n\\r\\u2028\\u2029';
const LIST_MARKER = new RegExp(`(?:(?<![\\s\\S])|(?<=\\S[^\\S${BREAK}]*[${BREAK}])|(?<=[${BREAK}])(?=\\S))\\s*(?:-|\\d+\\.)\\s+`, 'g');

/** Removes every asterisk and every list marker at a line start together with its surrounding white space. */
export function clearMarks(text: string): string {
  return text.replace(LIST_MARKER, '').replace(/\*/g, '');
}

export function editorRows(text: string): number {
  return Math.max(4, text.split('\n').length + 2);
}
