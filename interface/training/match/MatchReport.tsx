import { BulletList, EngineMark, RadarChart, ScoreRing } from '../../shell/widgets';
import type { MatchReportView } from './matchReport';

export function MatchReport({ report }: { report: MatchReportView }) {
  return (
    <div className="match-report">
      <div className="match-top">
        <section className="panel match-score-panel">
          <ScoreRing value={report.score} size={96} />
          <div className="match-score-text">
            <span className="match-score-caption">
              <span className="muted">综合匹配度</span>
              <EngineMark engine={report.estimated ? 'rules' : undefined} />
            </span>
            <h3 className="match-job-title">{report.jobTitle || '目标岗位'}</h3>
            <p className="muted">{report.jobCompany}</p>
            <p className="match-coverage">{`JD 关键词覆盖率 ${report.coverage}%`}</p>
          </div>
        </section>
        <section className="panel match-radar-panel">
          <h3 className="panel-title">六维岗位匹配雷达</h3>
          <RadarChart items={report.dimensions} />
        </section>
      </div>

      <div className="match-insights">
        {report.insights.map((insight) => (
          <section key={insight.title} className="panel match-insight">
            <h3 className="match-insight-title">{insight.title}</h3>
            <strong className="match-insight-score">{insight.score}</strong>
            <p className="match-insight-text">{insight.analysis}</p>
          </section>
        ))}
      </div>

      <section className="panel match-conclusion">
        <h3 className="panel-title">分析结论与优化建议</h3>
        <p className="match-conclusion-text">{report.conclusion}</p>
        <div className="match-keywords">
          <strong>已覆盖关键词</strong>
          <div className="match-tags">
            {report.coveredKeywords.map((keyword, index) => (
              <span key={index} className="tag match-tag-large">{keyword}</span>
            ))}
          </div>
        </div>
        <div className="match-keywords">
          <strong>缺失关键词</strong>
          <div className="match-tags">
            {report.missingKeywords.map((keyword, index) => (
              <span key={index} className="tag match-tag-warning">{keyword}</span>
            ))}
          </div>
        </div>
        <BulletList items={report.suggestions} />
      </section>
    </div>
  );
}
