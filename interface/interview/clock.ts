const pad2 = (n: number) => String(n).padStart(2, '0');

/** The running interview's clock: minutes and seconds, the minutes not wrapped at 60. */
export function clockText(elapsedSeconds: number): string {
  const total = Math.max(0, Math.floor(elapsedSeconds));
  return `${pad2(Math.floor(total / 60))}:${pad2(total % 60)}`;
}
