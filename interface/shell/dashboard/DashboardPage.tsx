import { BriefcaseBusiness, Mic } from 'lucide-react';
import { CompactBenefitsCentre } from '../benefits';
import { JobCard } from '../../jobs/JobCard';
import type { PageProps } from '../pageTypes';
import { EmptyState, MiniBarChart, ScoreRing, SectionHeader, StatTile } from '../widgets';
import { dashboardFigures } from './figures';
import { ReviewPanel } from './ReviewPanel';
import './dashboard.css';

/** The home page: the user's progress at a glance, each summary a shortcut to its records. */
export function DashboardPage({ jobs, resumes, analyses, interviews, reviewPlan, go }: PageProps) {
  const figures = dashboardFigures({ jobs, resumes, analyses, interviews });
  const open = (page: Parameters<PageProps['go']>[0]) => () => void go(page);

  return (
    <div className="dashboard">
      <section className="dashboard-hero">
        <div className="dashboard-hero-text">
          <span className="dashboard-hero-kicker">AI 求职成长工作台</span>
          <h1 className="dashboard-hero-title">准备拿下 offer 了吗？</h1>
          <p className="dashboard-hero-line">从真实岗位出发，完成简历分析、面试题训练和模拟面试。</p>
        </div>
        <div className="dashboard-hero-score">
          <strong>{figures.heroScore}</strong>
          <span>最近面试得分</span>
        </div>
      </section>

      <div className="panel dashboard-benefits">
        <CompactBenefitsCentre />
      </div>

      <div className="dashboard-tiles">
        {figures.tiles.map((tile) => (
          <StatTile key={tile.label} label={tile.label} value={tile.value} suffix={tile.suffix} onPress={open(tile.target)} />
        ))}
      </div>

      <ReviewPanel plan={reviewPlan} go={go} />

      <div className="dashboard-analytics">
        <div className="panel">
          <MiniBarChart values={figures.scoreTrend} label="面试评分趋势" />
        </div>
        <div className="panel">
          <MiniBarChart values={figures.durationTrend} label="面试时长趋势（分钟）" />
        </div>
        <div className="panel dashboard-composition">
          <div className="dashboard-composition-title">分析数据构成</div>
          <ul className="dashboard-composition-rows">
            {figures.composition.map((row) => (
              <li key={row.label} className="dashboard-composition-row">
                <span className="dashboard-composition-dot" aria-hidden="true" />
                <span className="dashboard-composition-label">{row.label}</span>
                <strong className="dashboard-composition-count">{row.count}</strong>
              </li>
            ))}
          </ul>
        </div>
      </div>

      <div className="dashboard-content">
        <section className="panel dashboard-jobs">
          <SectionHeader title="最近岗位" subtitle="基于真实岗位数据" />
          {figures.newestJobs.length > 0 ? (
            <div className="dashboard-job-grid">
              {figures.newestJobs.map((job) => (
                <JobCard key={String(job.id)} job={job} onOpen={open('jobs')} />
              ))}
            </div>
          ) : (
            <EmptyState
              icon={<BriefcaseBusiness size={26} />}
              title="还没有目标岗位"
              text="创建岗位后即可开始 JD 分析、题目预测与模拟面试"
            />
          )}
        </section>
        <section className="panel dashboard-latest">
          <SectionHeader title="今日面试" subtitle="最近一场训练" />
          {figures.latest ? (
            <div className="dashboard-latest-body">
              <ScoreRing value={figures.latest.score} size={96} />
              <div className="dashboard-latest-title">{figures.latest.title}</div>
              <div className="dashboard-latest-line muted">{figures.latest.line}</div>
            </div>
          ) : (
            <EmptyState icon={<Mic size={26} />} title="今天还没有面试" text="选择目标岗位开始训练" />
          )}
        </section>
      </div>
    </div>
  );
}
