import { useState, type ReactNode } from 'react';
import { FileDown, FileText } from 'lucide-react';
import { saveMarkdownFile, savePdfFile } from '../../../platform';
import type { InterviewRecord } from '../../../service/records';
import { reviewFacts } from '../records';
import { reviewFileName, reviewDate } from './fileName';
import { reviewMarkdown, type MarkdownSection } from './markdown';
import { ReviewPrint } from './ReviewPrint';

type Format = 'pdf' | 'markdown';

export const exportFailure = (reason: unknown) => `导出失败：${reason instanceof Error ? reason.message : String(reason)}`;

interface ExportExtras {
  /** Printed after the suggestions (delivery measures, for one). */
  print?: ReactNode;
  markdown?: MarkdownSection[];
}

/** The review's two export buttons, its print layout and the failure of the last export. */
export function useReviewExport(record: InterviewRecord, extras: ExportExtras = {}) {
  const [running, setRunning] = useState<Format | null>(null);
  const [error, setError] = useState('');
  const facts = reviewFacts(record);
  const date = reviewDate(record);

  const run = async (format: Format) => {
    setRunning(format);
    setError('');
    try {
      if (format === 'pdf') await savePdfFile(reviewFileName(record, 'pdf'));
      else await saveMarkdownFile(reviewFileName(record, 'md'), reviewMarkdown(facts, date, extras.markdown));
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
  const printLayout = <ReviewPrint facts={facts} date={date} extra={extras.print} />;
  return { buttons, printLayout, error };
}
