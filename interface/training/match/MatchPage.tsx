import { useState } from 'react';
import { ChartNoAxesCombined } from 'lucide-react';
import { askConfirm } from '../../platform';
import { profileCompleteness } from '../../service/profile';
import { api, failureText } from '../../service';
import type { PageProps } from '../../shell/pageTypes';
import { EmptyState, SectionHeader } from '../../shell/widgets';
import { useJobSelection } from '../jobSelection';
import { JobSelect } from '../JobSelect';
import { matchGate } from './matchGate';
import { buildMatchReport, chooseMatchAnalysis } from './matchReport';
import { MatchReport } from './MatchReport';
import '../training.css';

export function MatchPage({ jobs, resumes, analyses, reload, fail, go }: PageProps) {
  const [selection, setSelection] = useJobSelection(jobs);
  const [running, setRunning] = useState(false);
  const analysis = chooseMatchAnalysis(analyses, selection);

  async function startAnalysis() {
    const gate = matchGate(profileCompleteness(resumes[0]?.parsed_data), selection !== '');
    if (gate.kind === 'refuse') {
      if (await askConfirm(gate.question)) await go('resume');
      return;
    }
    if (gate.kind === 'noJob') {
      fail(gate.message);
      return;
    }
    if (gate.kind === 'confirm' && !(await askConfirm(gate.question))) return;
    setRunning(true);
    try {
      const job = jobs.find((item) => String(item.id) === selection);
      await api('POST analyses/generate-match/', { body: { job: job?.id ?? selection } });
      await reload();
    } catch (error) {
      fail(failureText(error));
    } finally {
      setRunning(false);
    }
  }

  return (
    <div className="training-page">
      <SectionHeader
        title="岗位匹配度分析"
        subtitle="基于真实简历与 JD 生成桌面专业报告"
        action={
          <div className="training-actions">
            <JobSelect label="选择岗位" emptyText="选择岗位" jobs={jobs} value={selection} onChange={setSelection} />
            <button type="button" className="btn btn-primary" disabled={running} onClick={() => void startAnalysis()}>
              {running ? '分析中…' : '新建分析'}
            </button>
          </div>
        }
      />
      {analysis ? (
        <MatchReport report={buildMatchReport(analysis)} />
      ) : (
        <section className="panel">
          <EmptyState icon={<ChartNoAxesCombined size={26} />} title="还没有匹配分析" text="选择真实岗位和最新简历开始分析" />
        </section>
      )}
    </div>
  );
}
