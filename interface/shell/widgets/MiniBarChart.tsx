export interface MiniBarChartProps {
  values: number[];
  label: string;
  /** The value drawn at full height (a score's 100); the largest value when absent. */
  scale?: number;
}

/** Bar heights in percent of the chart area. */
export function barHeights(values: number[], scale?: number): number[] {
  const shown = values.length === 0 ? [0] : values;
  const max = Math.max(1, scale ?? 0, ...shown);
  return shown.map((value) => Math.max(8, (value / max) * 100));
}

export function MiniBarChart({ values, label, scale }: MiniBarChartProps) {
  const shown = values.length === 0 ? [0] : values;
  const heights = barHeights(values, scale);
  return (
    <div className="mini-bar-chart">
      <div className="mini-bar-chart-head">
        <span>{label}</span>
        <span className="muted">{`最近 ${shown.length} 次`}</span>
      </div>
      <div className="mini-bar-chart-bars">
        {heights.map((height, index) => (
          <div key={index} className="mini-bar" style={{ height: `${height}%` }} title={String(shown[index])} />
        ))}
      </div>
    </div>
  );
}
