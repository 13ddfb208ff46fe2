// Text utilities shared by every view.

const pad2 = (n: number) => String(n).padStart(2, '0');

/** "MM/DD HH:mm" in local time; empty for no stamp; an unreadable stamp is shown as it came. */
export function formatDateTime(stamp: string | null | undefined): string {
  if (!stamp) return '';
  const date = new Date(stamp);
  if (Number.isNaN(date.getTime())) return stamp;
  return `${pad2(date.getMonth() + 1)}/${pad2(date.getDate())} ${pad2(date.getHours())}:${pad2(date.getMinutes())}`;
}

/** "{m}分{s}秒" from whole seconds. */
export function formatDuration(seconds: number | null | undefined): string {
  const total = Math.max(0, Math.floor(Number(seconds) || 0));
  return `${Math.floor(total / 60)}分${total % 60}秒`;
}

/** Whole numbers with a comma every three digits (token figures). */
export function formatThousands(value: number | null | undefined): string {
  const n = Math.round(Number(value) || 0);
  const sign = n < 0 ? '-' : '';
  return sign + String(Math.abs(n)).replace(/\B(?=(\d{3})+(?!\d))/g, ',');
}
