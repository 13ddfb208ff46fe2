// Personal data never leaves for a model provider: mobile numbers, ID card numbers and e-mail
// addresses are swapped for placeholders before sending and put back where the answer repeats them.

interface Kind {
  label: string;
  pattern: RegExp;
}

// E-mail addresses go before mobile numbers: 13800138000@163.com is one address, one placeholder.
const KINDS: Kind[] = [
  {
    label: '身份证号',
    pattern: /(?<![0-9A-Za-z])[1-9]\d{5}(?:18|19|20)\d{2}(?:0[1-9]|1[0-2])(?:0[1-9]|[12]\d|3[01])\d{3}[\dXx](?![0-9A-Za-z])/g,
  },
  { label: '邮箱', pattern: /[A-Za-z0-9._%+-]+@[A-Za-z0-9-]+(?:\.[A-Za-z0-9-]+)*\.[A-Za-z]{2,}/g },
  { label: '手机号', pattern: /(?<![0-9A-Za-z])(?:(?:\+|00)?86[-\s]?)?1[3-9]\d(?:[-\s]?\d{4}){2}(?![0-9A-Za-z])/g },
];

export class Redactor {
  private readonly placeholders = new Map<string, string>();
  private readonly originals = new Map<string, string>();
  private readonly counts = new Map<string, number>();

  /** The text with personal data replaced; the same value always gets the same placeholder. */
  mask(text: string): string {
    let masked = text;
    for (const { label, pattern } of KINDS) {
      masked = masked.replace(pattern, (value) => this.placeholderOf(label, value));
    }
    return masked;
  }

  /** A copy of the value with every placeholder in its texts replaced by the original. */
  restore<T>(value: T): T {
    if (this.originals.size === 0) return value;
    const walk = (item: unknown): unknown => {
      if (typeof item === 'string') return item.replace(/\[(?:手机号|身份证号|邮箱)\d+\]/g, (placeholder) => this.originals.get(placeholder) ?? placeholder);
      if (Array.isArray(item)) return item.map(walk);
      if (typeof item === 'object' && item !== null) return Object.fromEntries(Object.entries(item).map(([key, child]) => [key, walk(child)]));
      return item;
    };
    return walk(value) as T;
  }

  private placeholderOf(label: string, value: string): string {
    const known = this.placeholders.get(value);
    if (known) return known;
    const count = (this.counts.get(label) ?? 0) + 1;
    this.counts.set(label, count);
    const placeholder = `[${label}${count}]`;
    this.placeholders.set(value, placeholder);
    this.originals.set(placeholder, value);
    return placeholder;
  }
}
