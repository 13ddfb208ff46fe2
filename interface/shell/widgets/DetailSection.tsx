import type { ReactNode } from 'react';

/** `mark` stands beside the title, outside the heading, so the heading's name stays its title. */
export function DetailSection({ title, mark, children }: { title: ReactNode; mark?: ReactNode; children: ReactNode }) {
  const heading = <h4 className="detail-section-title">{title}</h4>;
  return (
    <section className="detail-section">
      {mark ? (
        <div className="detail-section-head">
          {heading}
          {mark}
        </div>
      ) : (
        heading
      )}
      <div className="detail-section-body">{children}</div>
    </section>
  );
}
