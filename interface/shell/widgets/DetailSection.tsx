import type { ReactNode } from 'react';

export function DetailSection({ title, children }: { title: ReactNode; children: ReactNode }) {
  return (
    <section className="detail-section">
      <h4 className="detail-section-title">{title}</h4>
      <div className="detail-section-body">{children}</div>
    </section>
  );
}
