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

export function markdownLine(raw: string): MarkdownLine {
  const line = raw.trim();
  if (line === '') return { kind: 'break' };
  const heading = /^(#{1,3})\s+(.+)$/.exec(line);
  if (heading) return { kind: 'heading', level: heading[1].length as 1 | 2 | 3, text: heading[2] };
  const bullet = /^[-*]\s+(.*)$/.exec(line);
  if (bullet) return { kind: 'bullet', text: bullet[1] };
  const numbered = /^(\d+\.)\s+(.*)$/.exec(line);
  if (numbered) return { kind: 'numbered', number: numbered[1], text: numbered[2] };
  return { kind: 'paragraph', text: line };
}

export const markdownLines = (text: string | null | undefined): MarkdownLine[] => (text ?? '').split('\n').map(markdownLine);
