// The resume editor's panel frame.
import type { ReactNode } from 'react';

export function EditorPanel({ title, subtitle, action, children }: {
  title: string;
  subtitle?: string;
  action?: ReactNode;
  children: ReactNode;
}) {
  return (
    <section className="panel resume-editor-panel">
      <div className="resume-editor-panel-head">
        <div>
          <h3 className="resume-editor-panel-title">{title}</h3>
          {subtitle && <p className="muted">{subtitle}</p>}
        </div>
        {action}
      </div>
      {children}
    </section>
  );
}
