import './widgets.css';

export { LoadingIndicator } from './LoadingIndicator';
export { EmptyState, type EmptyStateProps } from './EmptyState';
export { Modal, type ModalProps } from './Modal';
export { SectionHeader, type SectionHeaderProps } from './SectionHeader';
export { Pager, pageCount, type PagerProps } from './Pager';
export { StatTile, type StatTileProps } from './StatTile';
export { MiniBarChart, barHeights, type MiniBarChartProps } from './MiniBarChart';
export { UsageTrendChart, trendPoints, type UsageTrendItem } from './UsageTrendChart';
export { RadarChart, radarRadii, type RadarItem } from './RadarChart';
export { ScoreRing, type ScoreRingProps } from './ScoreRing';
export { EngineMark, ENGINE_MARK_TEXT, ENGINE_MARK_TIP, type EngineMarkProps } from './EngineMark';
export { DetailSection } from './DetailSection';
export { BulletList } from './BulletList';
export { DateField, SelectField, TextField } from './fields';
export { Markdown, inlinePieces } from './Markdown';
export { boldPieces, markdownLines, type InlinePiece, type MarkdownLine } from './markdownSubset';
export { formatDateTime, formatDuration, formatThousands } from './text';
