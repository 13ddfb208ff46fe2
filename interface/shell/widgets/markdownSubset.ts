// The small Markdown subset the app shows, read into lines and bold runs; drawn by the Markdown widget and
// written out again by the review's Markdown export, so both follow the same rules.

export type MarkdownLine =
  | { kind: 'break' }
  | { kind: 'heading'; level: 1 | 2 | 3; text: string }
  | { kind: 'bullet'; text: string }
  | { kind: 'numbered'; number: string; text: string }
  | { kind: 'paragraph'; text: string };

export interface InlinePiece {
  text: string;
  bold: boolean;
}

const BOLD_RUN = /(\*\*[^*]+\*\*)/;

export function boldPieces(text: string): InlinePiece[] {
  return text
    .split(BOLD_RUN)
    .filter((piece) => piece !== '')
    .map((piece) =>
      piece.startsWith('**') && piece.endsWith('**') ? { text: piece.slice(2, -2), bold: true } : { text: piece, bold: false },
    );
}

// After its mark a line's white space is taken whole and the rest holds no line break: a rest that may
// start with white space would be tried again from each of its characters.
const HEADING = /^(#{1,3})\s+(?=\S)([^\n\r\u2028\u2029]+)$/;
const BULLET = /^[-*]\s+(?=\S)([^\n\r\u2028\u2029]*)$/;
const NUMBERED = /^(\d+\.)\s+(?=\S)([^\n\r\u2028\u2029]*)$/;

export function markdownLine(raw: string): MarkdownLine {
  const line = raw.trim();
  if (line === '') return { kind: 'break' };
  const heading = HEADING.exec(line);
  if (heading) return { kind: 'heading', level: heading[1].length as 1 | 2 | 3, text: heading[2] };
  const bullet = BULLET.exec(line);
  if (bullet) return { kind: 'bullet', text: bullet[1] };
  const numbered = NUMBERED.exec(line);
  if (numbered) return { kind: 'numbered', number: numbered[1], text: numbered[2] };
  return { kind: 'paragraph', text: line };
}

export const markdownLines = (text: string | null | undefined): MarkdownLine[] => (text ?? '').split('\n').map(markdownLine);
