import { useEffect, useState } from 'react';
import { FullBenefitsCentre } from '../../shell/benefits';
import type { QuotaRecord } from '../../../contract/records/account';
import { LoadingIndicator, SectionHeader, StatTile, UsageTrendChart, formatDuration, formatThousands } from '../../shell/widgets';
import { loadQuota, loadUsage, type LoadedUsage } from './loadUsage';
import { quotaFigures, usageRows } from './report';
import './usage.css';

/** Quota, orders and the AI usage the service recorded (or, failing that, counts of the user's records). */
export function UsagePage() {
  const [quota, setQuota] = useState<QuotaRecord | null>(null);
  const [usage, setUsage] = useState<LoadedUsage | null>(null);

  useEffect(() => {
    let shown = true;
    void loadQuota().then((answer) => shown && setQuota(answer));
    void loadUsage().then((answer) => shown && setUsage(answer));
    return () => {
      shown = false;
    };
  }, []);

  const q = quotaFigures(quota);

  return (
    <div className="usage">
      <SectionHeader title="用量统计" subtitle="查看权益、订单和近期实际用量" />
      <div className="usage-tiles">
        <StatTile label="剩余 Token 额度" value={formatThousands(q.remaining)} />
        <StatTile label="语音面试额度" value={q.minutes} suffix=" 分钟" />
        <StatTile label="已使用 Token" value={formatThousands(q.used)} />
        <StatTile label="总 Token 额度" value={formatThousands(q.limit)} />
      </div>

      <div className="panel">
        <FullBenefitsCentre orderRecords />
      </div>

      {usage ? <UsageReportSection usage={usage} /> : <LoadingIndicator />}
    </div>
  );
}

function UsageReportSection({ usage: { report, substitute } }: { usage: LoadedUsage }) {
  const rows = usageRows(report.items);
  const recordCount = report.items.reduce((sum, item) => sum + item.total, 0);
  return (
    <>
      <div className="usage-tiles">
        {substitute ? (
          <StatTile label="AI 业务记录" value={formatThousands(recordCount)} />
        ) : (
          <StatTile label="Token 总用量" value={formatThousands(report.total)} />
        )}
        <StatTile label="模拟面试时长" value={formatDuration(report.interview_seconds)} />
        <StatTile label="面试次数" value={report.interview_count} />
        <StatTile label="调用来源" value={report.items.length} />
      </div>

      <div className="panel">
        <UsageTrendChart items={report.daily} />
      </div>

      <section className="panel usage-features">
        <h2 className="panel-title">{substitute ? '真实功能调用分布' : '功能 Token 用量分布'}</h2>
        {rows.length > 0 ? (
          <ul className="usage-feature-rows">
            {rows.map((row, index) => (
              <li key={index} className="usage-feature-row">
                <span className="usage-feature-label">{row.label}</span>
                <span className="usage-feature-track">
                  <span className="usage-feature-bar" style={{ width: `${row.share * 100}%` }} />
                </span>
                <span className="usage-feature-value">{`${formatThousands(row.total)}${substitute ? ' 次' : ''}`}</span>
              </li>
            ))}
          </ul>
        ) : (
          <p className="usage-features-empty muted">暂无 AI 调用记录</p>
        )}
      </section>
    </>
  );
}
