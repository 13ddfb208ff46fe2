// Texts built against the patterns of the personal data masking, for the test that bounds its time and
// the bench that prints its worst case. Each has exactly the length asked for.

const repeated = (unit: string) => (length: number): string => unit.repeat(Math.ceil(length / unit.length)).slice(0, length);

export const MASKING_TEXTS: Array<[string, (length: number) => string]> = [
  ['digits', repeated('1')],
  ['letters', repeated('a')],
  ['at signs', repeated('@')],
  ['letters and at signs', repeated('a@')],
  ['letters and dots', repeated('a.')],
  ['an address whose domain never ends', (length) => `a@${repeated('a.')(length - 2)}`],
  ['spaced digits', repeated('1 ')],
  ['number groups', repeated('138-')],
  ['full-width digits', repeated('１')],
  ['placeholders never closed', repeated('[手机号 123')],
];
