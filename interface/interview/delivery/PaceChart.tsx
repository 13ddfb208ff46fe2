import { PACE_FAST_ABOVE, PACE_SLOW_BELOW, paceBand, type PaceBand } from './measure';
import type { PacePoint } from './answers';

const BAND_CLASS: Record<PaceBand, string> = { 偏慢: 'delivery-chart-slow', 适中: 'delivery-chart-even', 偏快: 'delivery-chart-fast' };

const WIDTH = 320;
const HEIGHT = 120;
const LEFT = 30;
const BOTTOM = 18;

/** Pace of each answer as a bar, over the 适中 band. */
export function PaceChart({ points }: { points: readonly PacePoint[] }) {
  const top = Math.max(PACE_FAST_ABOVE + 60, ...points.map((point) => point.pace)) * 1.05;
  const y = (pace: number) => (HEIGHT - BOTTOM) * (1 - pace / top);
  const slot = (WIDTH - LEFT) / Math.max(points.length, 1);
  const bar = Math.min(28, slot * 0.6);
  return (
    <figure className="delivery-chart">
      <svg viewBox={`0 0 ${WIDTH} ${HEIGHT}`} role="img" aria-label="每次回答的语速">
        <rect className="delivery-chart-band" x={LEFT} width={WIDTH - LEFT} y={y(PACE_FAST_ABOVE)} height={y(PACE_SLOW_BELOW) - y(PACE_FAST_ABOVE)} />
        {[PACE_SLOW_BELOW, PACE_FAST_ABOVE].map((pace) => (
          <text key={pace} className="delivery-chart-axis" x={LEFT - 4} y={y(pace) + 3} textAnchor="end">
            {pace}
          </text>
        ))}
        {points.map((point, index) => {
          const x = LEFT + slot * index + (slot - bar) / 2;
          return (
            <g key={point.number}>
              <rect className={`delivery-chart-bar ${BAND_CLASS[paceBand(point.pace)]}`} x={x} width={bar} y={y(point.pace)} height={HEIGHT - BOTTOM - y(point.pace)} rx={3}>
                <title>{`第 ${point.number} 次回答：${point.pace} 字/分`}</title>
              </rect>
              <text className="delivery-chart-axis" x={x + bar / 2} y={HEIGHT - 4} textAnchor="middle">
                {point.number}
              </text>
            </g>
          );
        })}
      </svg>
      <figcaption className="muted">{`每次回答的语速（字/分），阴影为适中区间 ${PACE_SLOW_BELOW}–${PACE_FAST_ABOVE}`}</figcaption>
    </figure>
  );
}
