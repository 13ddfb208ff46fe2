import { useMemo, useState } from 'react';
import { FileDown, FileText } from 'lucide-react';
import { saveMarkdownFile, savePdfFile, type SavedTo } from '../../../platform';
import type { InterviewRecord } from '../../../../contract/records/interviews';
import { DeliverySection, measuredAnswers, useTakes } from '../../delivery';
import { summarise } from '../../delivery/answers';
import { replayAnswers, TIMELINE_TITLE, timelineItems, TimelinePrint } from '../../replay';
import { reviewFacts } from '../records';
import { deliverySection } from './delivery';
import { reviewFileName, reviewDate } from './fileName';
import { reviewMarkdown } from './markdown';
import { ReviewPrint } from './ReviewPrint';

type Format = 'pdf' | 'markdown';

const exportFailure = (reason: unknown) => `导出失败：${reason instanceof Error ? reason.message : String(reason)}`;

/** What the user is told after an export: where the file went; nothing when cancelled or left to the print dialog. */
export function savedNotice(saved: SavedTo | null): string {
  if (saved?.kind === 'file') return `已导出到 ${saved.path}`;
  if (saved?.kind === 'download') return `已下载 ${saved.fileName}`;
  return '';
}

/** The review's two export buttons, its print layout, where the last export went and why it failed. */
export function useReviewExport(record: InterviewRecord) {
  const [running, setRunning] = useState<Format | null>(null);
  const [error, setError] = useState('');
  const [notice, setNotice] = useState('');
  const facts = useMemo(() => reviewFacts(record), [record]);
  const date = reviewDate(record);
  // Delivery measures exist only for interviews spoken on this machine.
  const takes = useTakes(record.id);
  const delivery = useMemo(() => {
    const answers = [...measuredAnswers(facts.transcript, takes).values()];
    return answers.length === 0 ? null : summarise(answers);
  }, [facts.transcript, takes]);
  const replayed = useMemo(() => replayAnswers(facts.transcript, takes, facts.answerReviews), [facts.transcript, takes, facts.answerReviews]);
  const sections = [...(delivery ? [deliverySection(delivery)] : []), ...(replayed.length > 0 ? [{ title: TIMELINE_TITLE, items: timelineItems(replayed) }] : [])];

  const run = async (format: Format) => {
    setRunning(format);
    setError('');
    setNotice('');
    try {
      const saved =
        format === 'pdf'
          ? await savePdfFile(reviewFileName(record, 'pdf'))
          : await saveMarkdownFile(reviewFileName(record, 'md'), reviewMarkdown(facts, date, sections));
      setNotice(savedNotice(saved));
    } catch (reason) {
      setError(exportFailure(reason));
    } finally {
      setRunning(null);
    }
  };

  const buttons = (
    <div className="records-export">
      <button type="button" className="btn btn-secondary" disabled={running !== null} onClick={() => void run('pdf')}>
        <FileDown size={15} aria-hidden="true" />
        导出 PDF
      </button>
      <button type="button" className="btn btn-secondary" disabled={running !== null} onClick={() => void run('markdown')}>
        <FileText size={15} aria-hidden="true" />
        导出 Markdown
      </button>
    </div>
  );
  const printLayout = (
    <ReviewPrint
      facts={facts}
      date={date}
      extra={
        <>
          {delivery ? <DeliverySection record={record} /> : null}
          <TimelinePrint answers={replayed} />
        </>
      }
    />
  );
  return { buttons, printLayout, error, notice };
}
