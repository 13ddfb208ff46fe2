import { useState } from 'react';
import { ChevronRight, MessageSquareText } from 'lucide-react';
import type { PageProps } from '../../shell/pageTypes';
import { EmptyState, Pager, ScoreRing, SectionHeader, StatTile } from '../../shell/widgets';
import { entryLine, interviewTitle, RECORDS_PER_PAGE, recordsOfPage, shownPage, statusText, summaryTiles } from './records';
import { ReviewDialog } from './ReviewDialog';
import './records.css';

export function RecordsPage({ interviews, analyses, questions, reload, fail }: PageProps) {
  const [page, setPage] = useState(1);
  const [selectedId, setSelectedId] = useState<string | null>(null);
  const current = shownPage(page, interviews.length);
  const selected = selectedId === null ? undefined : interviews.find((record) => String(record.id) === selectedId);

  return (
    <div className="records-page">
      <div className="records-tiles">
        {summaryTiles(interviews, analyses, questions).map((tile) => (
          <StatTile key={tile.label} label={tile.label} value={tile.value} />
        ))}
      </div>
      <section className="panel">
        <SectionHeader title="最近面试" subtitle="所有数据来自真实面试记录" />
        {interviews.length === 0 ? (
          <EmptyState icon={<MessageSquareText size={26} />} title="还没有面试记录" text="完成模拟面试后会生成真实复盘" />
        ) : (
          <>
            <ul className="records-list">
              {recordsOfPage(interviews, current).map((record) => (
                <li key={String(record.id)}>
                  <button type="button" className="records-entry" onClick={() => setSelectedId(String(record.id))}>
                    <ScoreRing value={Number(record.score) || 0} size={54} caption={false} />
                    <span className="records-entry-main">
                      <strong>{interviewTitle(record)}</strong>
                      <span className="muted">{entryLine(record)}</span>
                    </span>
                    <span className={record.status === 'completed' ? 'records-status records-status-done' : 'records-status'}>{statusText(record)}</span>
                    <ChevronRight size={18} className="records-chevron" aria-hidden="true" />
                  </button>
                </li>
              ))}
            </ul>
            <Pager page={current} total={interviews.length} pageSize={RECORDS_PER_PAGE} onChange={setPage} />
          </>
        )}
      </section>
      {selected ? <ReviewDialog record={selected} reload={reload} fail={fail} onClose={() => setSelectedId(null)} /> : null}
    </div>
  );
}
