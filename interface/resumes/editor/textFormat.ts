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

const LIST_MARKER = /^\s*(?:-|\d+\.)\s+/gm;

/** Removes every asterisk and every list marker at a line start together with its surrounding white space. */
export function clearMarks(text: string): string {
  return text.replace(LIST_MARKER, '').replace(/\*/g, '');
}

export function editorRows(text: string): number {
  return Math.max(4, text.split('\n').length + 2);
}
