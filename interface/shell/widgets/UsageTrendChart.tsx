import { useId } from 'react';
import { SectionHeader } from './SectionHeader';
import { formatThousands } from './text';

export interface UsageTrendItem {
  date: string;
  total?: number;
}

export function trendPoints(items: UsageTrendItem[]): { x: number; y: number }[] {
  const values = items.length === 0 ? new Array<number>(14).fill(0) : items.map((item) => Number(item.total) || 0);
  const max = Math.max(1, ...values);
  const span = Math.max(values.length - 1, 1);
  return values.map((value, i) => ({ x: (i / span) * 100, y: 92 - (value / max) * 78 }));
}

export function UsageTrendChart({ items }: { items: UsageTrendItem[] }) {
  const gradientId = useId();
  const points = trendPoints(items);
  const sum = items.reduce((acc, item) => acc + (Number(item.total) || 0), 0);
  const line = points.map((p) => `${p.x},${p.y}`).join(' ');
  const area = `0,96 ${line} 100,96`;
  return (
    <div className="usage-trend-chart">
      <SectionHeader title="近 14 天用量趋势" subtitle="每日实际 Token 消耗" />
      <svg
        className="usage-trend-svg"
        viewBox="0 0 100 100"
        preserveAspectRatio="none"
        role="img"
        aria-label="近14天Token用量折线图"
      >
        <defs>
          <linearGradient id={gradientId} x1="0" y1="0" x2="0" y2="1">
            <stop offset="0%" stopColor="#6977ee" stopOpacity={0.3} />
            <stop offset="100%" stopColor="#6977ee" stopOpacity={0} />
          </linearGradient>
        </defs>
        <polygon points={area} fill={`url(#${gradientId})`} />
        <polyline points={line} fill="none" stroke="#6977ee" strokeWidth={2} vectorEffect="non-scaling-stroke" />
      </svg>
      <div className="usage-trend-axis">
        <span>{items.length > 0 ? (items[0].date ?? '').slice(5) : '14天前'}</span>
        <span>{`合计 ${formatThousands(sum)} Token`}</span>
        <span>{items.length > 0 ? (items[items.length - 1].date ?? '').slice(5) : '今天'}</span>
      </div>
    </div>
  );
}
