import { useMemo, useState } from 'react';
import { FileDown, FileText } from 'lucide-react';
import { saveMarkdownFile, savePdfFile } from '../../../platform';
import type { InterviewRecord } from '../../../service/records';
import { DeliverySection, measuredAnswers, useTakes } from '../../delivery';
import { summarise } from '../../delivery/answers';
import { reviewFacts } from '../records';
import { deliverySection } from './delivery';
import { reviewFileName, reviewDate } from './fileName';
import { reviewMarkdown } from './markdown';
import { ReviewPrint } from './ReviewPrint';

type Format = 'pdf' | 'markdown';

const exportFailure = (reason: unknown) => `导出失败：${reason instanceof Error ? reason.message : String(reason)}`;

/** The review's two export buttons, its print layout and the failure of the last export. */
export function useReviewExport(record: InterviewRecord) {
  const [running, setRunning] = useState<Format | null>(null);
  const [error, setError] = useState('');
  const facts = reviewFacts(record);
  const date = reviewDate(record);
  // Delivery measures exist only for interviews spoken on this machine.
  const takes = useTakes(record.id);
  const delivery = useMemo(() => {
    const answers = [...measuredAnswers(facts.transcript, takes).values()];
    return answers.length === 0 ? null : summarise(answers);
  }, [facts.transcript, takes]);

  const run = async (format: Format) => {
    setRunning(format);
    setError('');
    try {
      if (format === 'pdf') await savePdfFile(reviewFileName(record, 'pdf'));
      else await saveMarkdownFile(reviewFileName(record, 'md'), reviewMarkdown(facts, date, delivery ? [deliverySection(delivery)] : []));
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
  const printLayout = <ReviewPrint facts={facts} date={date} extra={delivery ? <DeliverySection record={record} /> : null} />;
  return { buttons, printLayout, error };
}
