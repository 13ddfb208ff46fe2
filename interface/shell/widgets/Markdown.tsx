import type { ReactNode } from 'react';

// A small Markdown subset drawn as React elements: text is never interpreted as markup.

const BOLD_RUN = /(\*\*[^*]+\*\*)/;

export function inlinePieces(text: string): ReactNode[] {
  return text
    .split(BOLD_RUN)
    .filter((piece) => piece !== '')
    .map((piece, index) =>
      piece.startsWith('**') && piece.endsWith('**') ? <strong key={index}>{piece.slice(2, -2)}</strong> : piece,
    );
}

function renderLine(raw: string, index: number): ReactNode {
  const line = raw.trim();
  if (line === '') return <br key={index} />;
  const heading = /^(#{1,3})\s+(.+)$/.exec(line);
  if (heading) {
    const content = inlinePieces(heading[2]);
    if (heading[1].length === 1) return <h3 key={index} className="md-heading">{content}</h3>;
    if (heading[1].length === 2) return <h4 key={index} className="md-heading">{content}</h4>;
    return <h5 key={index} className="md-heading">{content}</h5>;
  }
  const bullet = /^[-*]\s+(.*)$/.exec(line);
  if (bullet) {
    return (
      <div key={index} className="md-item">
        <span className="md-dot" aria-hidden="true" />
        <span className="md-text">{inlinePieces(bullet[1])}</span>
      </div>
    );
  }
  const numbered = /^(\d+\.)\s+(.*)$/.exec(line);
  if (numbered) {
    return (
      <div key={index} className="md-item">
        <strong className="md-number">{numbered[1]}</strong>
        <span className="md-text">{inlinePieces(numbered[2])}</span>
      </div>
    );
  }
  return <p key={index} className="md-paragraph">{inlinePieces(line)}</p>;
}

export function Markdown({ text }: { text: string | null | undefined }) {
  return <div className="markdown">{(text ?? '').split('\n').map(renderLine)}</div>;
}
