// Labelled one-line inputs and selectors of the resume editor.
import type { ReactNode } from 'react';

interface TextFieldProps {
  label: string;
  value: string;
  maxLength: number;
  placeholder?: string;
  onChange: (value: string) => void;
}

export function TextField({ label, value, maxLength, placeholder, onChange }: TextFieldProps) {
  return (
    <label className="resume-field">
      <span className="field-label">{label}</span>
      <input
        className="input"
        value={value}
        maxLength={maxLength}
        placeholder={placeholder ?? `请输入${label}`}
        onChange={(event) => onChange(event.target.value)}
      />
    </label>
  );
}

interface SelectFieldProps {
  label: string;
  value: string;
  options: readonly string[];
  placeholder: string;
  onChange: (value: string) => void;
}

/** A selector; a stored value outside the options (e.g. from smart-fill) is kept and offered. */
export function SelectField({ label, value, options, placeholder, onChange }: SelectFieldProps) {
  const choices = value !== '' && !options.includes(value) ? [...options, value] : options;
  return (
    <label className="resume-field">
      <span className="field-label">{label}</span>
      <select className="input" value={value} onChange={(event) => onChange(event.target.value)}>
        <option value="">{placeholder}</option>
        {choices.map((option) => (
          <option key={option} value={option}>{option}</option>
        ))}
      </select>
    </label>
  );
}

export function DateField({ label, value, onChange }: { label: string; value: string; onChange: (value: string) => void }) {
  return (
    <label className="resume-field">
      <span className="field-label">{label}</span>
      <input className="input" type="date" value={value} onChange={(event) => onChange(event.target.value)} />
    </label>
  );
}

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
