export interface PagerProps {
  /** Current page, counted from 1; callers keep it in range. */
  page: number;
  total: number;
  pageSize?: number;
  onChange: (page: number) => void;
}

export function pageCount(total: number, pageSize = 8): number {
  return Math.max(1, Math.ceil(total / pageSize));
}

export function Pager({ page, total, pageSize = 8, onChange }: PagerProps) {
  const pages = pageCount(total, pageSize);
  if (pages === 1) return null;
  return (
    <nav className="pager" aria-label="分页">
      <button type="button" className="btn btn-secondary" disabled={page <= 1} onClick={() => onChange(page - 1)}>
        上一页
      </button>
      <span className="pager-text">{`第 ${page} / ${pages} 页`}</span>
      <button type="button" className="btn btn-secondary" disabled={page >= pages} onClick={() => onChange(page + 1)}>
        下一页
      </button>
    </nav>
  );
}
