import type { ReactNode } from 'react';
import { boldPieces, markdownLines, type MarkdownLine } from './markdownSubset';

// A small Markdown subset drawn as React elements: text is never interpreted as markup.

export function inlinePieces(text: string): ReactNode[] {
  return boldPieces(text).map((piece, index) => (piece.bold ? <strong key={index}>{piece.text}</strong> : piece.text));
}

function renderLine(line: MarkdownLine, index: number): ReactNode {
  switch (line.kind) {
    case 'break':
      return <br key={index} />;
    case 'heading': {
      const content = inlinePieces(line.text);
      if (line.level === 1) return <h3 key={index} className="md-heading">{content}</h3>;
      if (line.level === 2) return <h4 key={index} className="md-heading">{content}</h4>;
      return <h5 key={index} className="md-heading">{content}</h5>;
    }
    case 'bullet':
      return (
        <div key={index} className="md-item">
          <span className="md-dot" aria-hidden="true" />
          <span className="md-text">{inlinePieces(line.text)}</span>
        </div>
      );
    case 'numbered':
      return (
        <div key={index} className="md-item">
          <strong className="md-number">{line.number}</strong>
          <span className="md-text">{inlinePieces(line.text)}</span>
        </div>
      );
    case 'paragraph':
      return <p key={index} className="md-paragraph">{inlinePieces(line.text)}</p>;
  }
}

export function Markdown({ text }: { text: string | null | undefined }) {
  return <div className="markdown">{markdownLines(text).map(renderLine)}</div>;
}
