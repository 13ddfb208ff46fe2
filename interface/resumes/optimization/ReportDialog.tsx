// The AI resume analysis report.
import { BulletList, DetailSection, EngineMark, Modal, ScoreRing } from '../../shell/widgets';
import type { ResumeAnalysisReport } from '../../../contract/records/resumes';

export function ReportDialog({ report, onClose }: { report: ResumeAnalysisReport; onClose: () => void }) {
  const score = typeof report.score === 'number' ? report.score : Number(report.score) || 0;
  return (
    <Modal title="AI 简历分析报告" onClose={onClose}>
      <div className="resume-report">
        <div className="resume-report-score">
          <ScoreRing value={score} />
          <EngineMark engine={report.engine} />
        </div>
        <DetailSection title="整体评价">
          <p className="resume-report-summary">{report.summary || '分析完成'}</p>
        </DetailSection>
        <DetailSection title="简历亮点"><BulletList items={textList(report.highlights)} /></DetailSection>
        <DetailSection title="主要问题"><BulletList items={textList(report.issues)} /></DetailSection>
        <DetailSection title="优化建议"><BulletList items={textList(report.suggestions)} /></DetailSection>
      </div>
    </Modal>
  );
}

function textList(value: unknown): string[] | undefined {
  return Array.isArray(value) ? value.map((item) => String(item)) : undefined;
}
