// Personal data never leaves for a model provider: mobile numbers, ID card numbers and e-mail
// addresses are swapped for placeholders before sending and put back where the answer repeats them.
// Patterns read a folded copy of the text (full-width forms, dashes and spaces of every kind made
// plain, one character for one), so a number is found however it is typed while the text around it
// is sent as written. Every quantifier is bounded, so a long hostile text takes linear time.

/** Characters folded before matching: each becomes exactly one plain character. */
const FOLDABLE = /[\uFF01-\uFF5E\u3000\u00A0\u2000-\u200A\u202F\u205F\u2010-\u2015\u2212\uFE58\uFE63\uFFE5]/;

function foldCode(code: number): number {
  if (code < 0xa0) return code;
  if (code >= 0xff01 && code <= 0xff5e) return code - 0xfee0;
  if (code === 0xffe5) return 0xa5;
  if ((code >= 0x2010 && code <= 0x2015) || code === 0x2212 || code === 0xfe58 || code === 0xfe63) return 0x2d;
  if (code === 0x3000 || code === 0xa0 || (code >= 0x2000 && code <= 0x200a) || code === 0x202f || code === 0x205f) return 0x20;
  return code;
}

/** The text with full-width forms, dashes and spaces made plain; its length and offsets are the text's own. */
export function fold(text: string): string {
  if (!FOLDABLE.test(text)) return text;
  const codes = new Uint16Array(text.length);
  for (let index = 0; index < text.length; index += 1) codes[index] = foldCode(text.charCodeAt(index));
  return Buffer.from(codes.buffer).toString('utf16le');
}

/** The text with each match of `pattern` in its folded copy replaced, or left as it is where `replace` answers null. */
function replaceFolded(text: string, pattern: RegExp, replace: (match: RegExpExecArray, folded: string) => string | null): string {
  const folded = fold(text);
  let result = '';
  let copied = 0;
  for (const match of folded.matchAll(pattern)) {
    const start = match.index;
    const replacement = replace(match, folded);
    if (replacement === null) continue;
    result += text.slice(copied, start) + replacement;
    copied = start + match[0].length;
  }
  return copied === 0 ? text : result + text.slice(copied);
}

interface Kind {
  label: string;
  /** Matches on the folded text. */
  pattern: RegExp;
  /** The value itself, however it is written: one placeholder per value. */
  key(found: string): string;
  /** False where the match, read in its surroundings, is no personal data. */
  accept?(folded: string, start: number, end: number): boolean;
}

/** An optional single separator inside a number, as in "110105 19491231 002X". */
const S = '[ -]?';
const ID_CARD =
  `(?<![0-9A-Za-z])[1-9](?:${S}\\d){5}${S}(?:1${S}[89]|2${S}0)${S}\\d${S}\\d` +
  `${S}(?:0${S}[1-9]|1${S}[0-2])${S}(?:0${S}[1-9]|[12]${S}\\d|3${S}[01])(?:${S}\\d){3}${S}[\\dXx](?![0-9A-Za-z])`;

/** Labels a mobile number is written right after, as in "TEL13812345678". */
const PHONE_LABELS = 'tel|tele|telephone|phone|mobile|mob|cell|cellphone|hp|wechat|wx|vx';
const MOBILE = `(?:(?<![0-9A-Za-z])|(?<=(?<![A-Za-z])(?:${PHONE_LABELS})))(?:\\(?(?:\\+|00)?86\\)?[-\\s]?)?1[3-9]\\d(?:[-\\s]?\\d{4}){2}(?![0-9A-Za-z])`;

/** A figure of money or a count, as in "营收 13000000000 元" or "¥13800000000". */
const AMOUNT_BEFORE = /(?:[¥$€£]|rmb|cny|usd|营收|收入|营业额|销售额|金额|利润|市值|估值|融资|预算|成本|流水|资产|总额|gmv|revenue)[\s:=为达约超过近共计了]{0,4}$/i;
const AMOUNT_AFTER = /^\s?(?:元|块|万|亿|千|百|美元|美金|港元|港币|欧元|日元|英镑|人民币|rmb|cny|usd|%|‰|w(?![a-z])|k(?![a-z]))/i;
/** Part of a longer figure: 1,380,013,800.5 or 0.13800138000. */
const FIGURE_BEFORE = /\d[.,]$/;
const FIGURE_AFTER = /^[.,]\d/;
const AROUND = 12;

function isMobile(folded: string, start: number, end: number): boolean {
  const before = folded.slice(Math.max(0, start - AROUND), start);
  const after = folded.slice(end, end + AROUND);
  return !AMOUNT_BEFORE.test(before) && !AMOUNT_AFTER.test(after) && !FIGURE_BEFORE.test(before) && !FIGURE_AFTER.test(after);
}

// E-mail addresses go before mobile numbers: 13800138000@163.com is one address, one placeholder.
const KINDS: Kind[] = [
  {
    label: '身份证号',
    pattern: new RegExp(ID_CARD, 'g'),
    key: (found) => found.replace(/[ -]/g, '').toUpperCase(),
  },
  {
    label: '邮箱',
    // A local part of at most 64 characters that starts where its run starts, and bounded labels.
    pattern: /(?<![A-Za-z0-9._%+-])[A-Za-z0-9._%+-]{1,64}@[A-Za-z0-9-]{1,63}(?:\.[A-Za-z0-9-]{1,63}){0,8}\.[A-Za-z]{2,24}/g,
    key: (found) => found.toLowerCase(),
  },
  {
    label: '手机号',
    pattern: new RegExp(MOBILE, 'gi'),
    key: (found) => found.replace(/\D/g, '').slice(-11),
    accept: isMobile,
  },
];

/** A placeholder as the model may write it back: "[手机号1]", "［手机号1］", "[手机号 1]", "【手机号1】". */
const WRITTEN_PLACEHOLDER = /[[【〔] ?(手机号码?|身份证号?码?|邮箱(?:地址)?) ?(\d{1,6}) ?[\]】〕]/g;

const labelOf = (written: string): string => (written.startsWith('手机') ? '手机号' : written.startsWith('身份证') ? '身份证号' : '邮箱');

export class Redactor {
  /** Placeholder by kind and value key. */
  private readonly placeholders = new Map<string, string>();
  /** The value as first written (folded), by placeholder. */
  private readonly originals = new Map<string, string>();
  private readonly counts = new Map<string, number>();

  /** The text with personal data replaced; the same value always gets the same placeholder. */
  mask(text: string): string {
    let masked = text;
    for (const kind of KINDS) {
      masked = replaceFolded(masked, kind.pattern, (match, folded) =>
        kind.accept && !kind.accept(folded, match.index, match.index + match[0].length) ? null : this.placeholderOf(kind, match[0]),
      );
    }
    return masked;
  }

  /** A copy of the value with every placeholder in its texts replaced by the original. */
  restore<T>(value: T): T {
    if (this.originals.size === 0) return value;
    const walk = (item: unknown): unknown => {
      if (typeof item === 'string') {
        return replaceFolded(item, WRITTEN_PLACEHOLDER, ([, label, count]) => this.originals.get(`[${labelOf(label)}${Number(count)}]`) ?? null);
      }
      if (Array.isArray(item)) return item.map(walk);
      if (typeof item === 'object' && item !== null) return Object.fromEntries(Object.entries(item).map(([key, child]) => [key, walk(child)]));
      return item;
    };
    return walk(value) as T;
  }

  private placeholderOf(kind: Kind, found: string): string {
    const key = `${kind.label}:${kind.key(found)}`;
    const known = this.placeholders.get(key);
    if (known) return known;
    const count = (this.counts.get(kind.label) ?? 0) + 1;
    this.counts.set(kind.label, count);
    const placeholder = `[${kind.label}${count}]`;
    this.placeholders.set(key, placeholder);
    this.originals.set(placeholder, found);
    return placeholder;
  }
}
