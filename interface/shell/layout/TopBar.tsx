import { Bell, Menu } from 'lucide-react';
import type { InterviewRecord, JobRecord, QuestionRecord } from '../../../contract/records';
import { PAGES } from '../pageTable';
import type { PageId } from '../pageTypes';
import { GlobalSearch } from './GlobalSearch';

interface TopBarProps {
  current: PageId;
  collapsed: boolean;
  onToggle: () => void;
  jobs: JobRecord[];
  questions: QuestionRecord[];
  interviews: InterviewRecord[];
  go: (page: PageId) => Promise<boolean>;
  unreadDot: boolean;
  onBell: () => void;
}

export function TopBar({ current, collapsed, onToggle, jobs, questions, interviews, go, unreadDot, onBell }: TopBarProps) {
  const title = PAGES[current]?.label;
  return (
    <header className="top-bar" data-drag-region="true">
      <button
        type="button"
        className="icon-button no-drag"
        aria-label={collapsed ? '展开侧边栏' : '收起侧边栏'}
        onClick={onToggle}
      >
        <Menu size={19} />
      </button>
      <div className="top-bar-title">
        {title ? <h1>{title}</h1> : null}
        <span>知行岛桌面端</span>
      </div>
      <div className="top-bar-right no-drag">
        <GlobalSearch jobs={jobs} questions={questions} interviews={interviews} go={go} />
        <button type="button" className="icon-button notice-bell" aria-label="通知中心" onClick={onBell}>
          <Bell size={19} />
          {unreadDot ? <span className="notice-dot" data-testid="unread-dot" /> : null}
        </button>
      </div>
    </header>
  );
}
