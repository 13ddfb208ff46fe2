import type { ReactNode } from 'react';
import {
  BookOpenCheck,
  BriefcaseBusiness,
  ChartNoAxesCombined,
  FileText,
  Gauge,
  House,
  MessageSquareText,
  Mic,
  Settings,
  type LucideIcon,
} from 'lucide-react';
import { lazyPage } from './lazyPage';
import type { PageId, PageProps } from './pageTypes';

const JobsPage = lazyPage(() => import('../jobs/JobsPage').then((m) => m.JobsPage));
const ResumePage = lazyPage(() => import('../resumes/ResumePage').then((m) => m.ResumePage));
const InterviewRoute = lazyPage(() => import('../interview').then((m) => m.InterviewRoute));
const RecordsPage = lazyPage(() => import('../interview/records/RecordsPage').then((m) => m.RecordsPage));
const MatchPage = lazyPage(() => import('../training/match/MatchPage').then((m) => m.MatchPage));
const QuestionBankPage = lazyPage(() => import('../training/questions/QuestionBankPage').then((m) => m.QuestionBankPage));
const SmartAnswerPage = lazyPage(() => import('../training/smart/SmartAnswerPage').then((m) => m.SmartAnswerPage));
const DashboardPage = lazyPage(() => import('./dashboard/DashboardPage').then((m) => m.DashboardPage));
const UsagePage = lazyPage(() => import('../account/usage/UsagePage').then((m) => m.UsagePage));
const SettingsPage = lazyPage(() => import('../account/settings/SettingsPage').then((m) => m.SettingsPage));

export interface PageEntry {
  /** Sidebar label; pages without one show no title in the top bar. */
  label?: string;
  icon: LucideIcon;
  render: (props: PageProps) => ReactNode;
}

// One line per page, each view loaded on its first visit (the page area renders inside Suspense).
export const PAGES: Record<PageId, PageEntry> = {
  home: { label: '首页', icon: House, render: (p) => <DashboardPage {...p} /> },
  jobs: { label: '岗位管理', icon: BriefcaseBusiness, render: (p) => <JobsPage {...p} /> },
  resume: { label: '我的简历', icon: FileText, render: (p) => <ResumePage {...p} /> },
  match: { label: '岗位匹配', icon: ChartNoAxesCombined, render: (p) => <MatchPage {...p} /> },
  questions: { label: 'AI 面试题', icon: BookOpenCheck, render: (p) => <QuestionBankPage {...p} /> },
  interview: { label: '模拟面试', icon: Mic, render: (p) => <InterviewRoute {...p} /> },
  records: { label: '面试记录', icon: MessageSquareText, render: (p) => <RecordsPage {...p} /> },
  usage: { label: '用量统计', icon: Gauge, render: () => <UsagePage /> },
  smartAnswer: { icon: MessageSquareText, render: (p) => <SmartAnswerPage {...p} /> },
  profile: { icon: Settings, render: (p) => <SettingsPage reload={p.reload} /> },
};

/** Sidebar order. */
export const SIDEBAR_PAGES: PageId[] = ['home', 'jobs', 'resume', 'match', 'questions', 'interview', 'records', 'usage'];

/** Any unknown page id shows the settings page. */
export function pageEntry(id: string): PageEntry {
  return Object.prototype.hasOwnProperty.call(PAGES, id) ? PAGES[id as PageId] : PAGES.profile;
}

export type { PageId, PageProps };
