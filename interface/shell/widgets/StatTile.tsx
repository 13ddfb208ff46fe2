import type { ReactNode } from 'react';
import { ChevronRight } from 'lucide-react';

export interface StatTileProps {
  label: ReactNode;
  value: ReactNode;
  suffix?: ReactNode;
  onPress?: () => void;
}

export function StatTile({ label, value, suffix, onPress }: StatTileProps) {
  const body = (
    <>
      <span className="stat-tile-label">{label}</span>
      <span className="stat-tile-value">
        {value}
        {suffix !== undefined && suffix !== null && suffix !== '' ? <small>{suffix}</small> : null}
      </span>
    </>
  );
  if (!onPress) return <div className="stat-tile">{body}</div>;
  return (
    <button type="button" className="stat-tile stat-tile-button" onClick={onPress}>
      <span className="stat-tile-main">{body}</span>
      <ChevronRight className="stat-tile-chevron" size={18} aria-hidden="true" />
    </button>
  );
}
