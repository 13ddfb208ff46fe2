export interface ScoreRingProps {
  value?: number;
  /** Outer size in px; 78 by default. */
  size?: number;
  /** Shows "综合分" under the number. */
  caption?: boolean;
}

export function ScoreRing({ value = 0, size = 78, caption = true }: ScoreRingProps) {
  const sweep = Math.max(0, Math.min(100, value)) * 3.6;
  return (
    <div
      className="score-ring"
      style={{
        width: size,
        height: size,
        background: `conic-gradient(var(--brand) ${sweep}deg, #eceef6 ${sweep}deg 360deg)`,
      }}
      data-sweep={sweep}
    >
      <div className="score-ring-inner">
        <strong style={{ fontSize: Math.round(size * 0.28) }}>{value}</strong>
        {caption ? <span>综合分</span> : null}
      </div>
    </div>
  );
}
