export interface RadarItem {
  title: string;
  score?: number;
}

const CENTRE = 100;

function pointAt(axis: number, count: number, radius: number): string {
  const angle = ((-90 + (axis * 360) / count) * Math.PI) / 180;
  return `${CENTRE + Math.cos(angle) * radius},${CENTRE + Math.sin(angle) * radius}`;
}

/** Radius of each drawn item: at least 4 points, 100 reaching the outer grid line. */
export function radarRadii(items: RadarItem[]): number[] {
  return items.slice(0, 6).map((item) => Math.max(4, Number(item.score) || 0) * 0.8);
}

export function RadarChart({ items }: { items: RadarItem[] }) {
  const shown = items.slice(0, 6);
  if (shown.length === 0) return <p className="muted">暂无维度数据</p>;
  const n = shown.length;
  const radii = radarRadii(shown);
  return (
    <div className="radar-chart">
      <svg viewBox="0 0 200 200" width={210} height={210} role="img" aria-label="能力雷达图">
        {[20, 40, 60, 80].map((r) => (
          <polygon key={r} className="radar-grid" points={shown.map((_, k) => pointAt(k, n, r)).join(' ')} />
        ))}
        <polygon className="radar-value" points={radii.map((r, k) => pointAt(k, n, r)).join(' ')} />
      </svg>
      <ul className="radar-legend">
        {shown.map((item, k) => (
          <li key={k}>
            <span>{item.title}</span>
            <strong>{item.score ?? 0}</strong>
          </li>
        ))}
      </ul>
    </div>
  );
}
