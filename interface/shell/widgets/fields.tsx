// Labelled one-line inputs and selectors of forms.

interface TextFieldProps {
  label: string;
  value: string;
  maxLength?: number;
  /** Defaults to "请输入" + the label. */
  placeholder?: string;
  onChange: (value: string) => void;
}

export function TextField({ label, value, maxLength, placeholder, onChange }: TextFieldProps) {
  return (
    <label className="form-field">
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
  /** Offer a stored value outside the options (e.g. from smart-fill) as one more choice; otherwise
   * it is kept unseen, no option shown as chosen. */
  offerOtherValue?: boolean;
}

export function SelectField({ label, value, options, placeholder, onChange, offerOtherValue = true }: SelectFieldProps) {
  const choices = offerOtherValue && value !== '' && !options.includes(value) ? [...options, value] : options;
  return (
    <label className="form-field">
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
    <label className="form-field">
      <span className="field-label">{label}</span>
      <input className="input" type="date" value={value} onChange={(event) => onChange(event.target.value)} />
    </label>
  );
}
