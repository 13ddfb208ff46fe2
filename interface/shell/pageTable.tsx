import { lazy, type ReactNode } from 'react';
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
import type { PageId, PageProps } from './pageTypes';

const JobsPage = lazy(() => import('../jobs/JobsPage').then((m) => ({ default: m.JobsPage })));
const ResumePage = lazy(() => import('../resumes/ResumePage').then((m) => ({ default: m.ResumePage })));
const InterviewRoute = lazy(() => import('../interview').then((m) => ({ default: m.InterviewRoute })));
const RecordsPage = lazy(() => import('../interview/records/RecordsPage').then((m) => ({ default: m.RecordsPage })));
const MatchPage = lazy(() => import('../training/match/MatchPage').then((m) => ({ default: m.MatchPage })));
const QuestionBankPage = lazy(() => import('../training/questions/QuestionBankPage').then((m) => ({ default: m.QuestionBankPage })));
const SmartAnswerPage = lazy(() => import('../training/smart/SmartAnswerPage').then((m) => ({ default: m.SmartAnswerPage })));
const DashboardPage = lazy(() => import('./dashboard/DashboardPage').then((m) => ({ default: m.DashboardPage })));
const UsagePage = lazy(() => import('../account/usage/UsagePage').then((m) => ({ default: m.UsagePage })));
const SettingsPage = lazy(() => import('../account/settings/SettingsPage').then((m) => ({ default: m.SettingsPage })));

export interface PageEntry {
  /** Sidebar label; pages without one show no title in the top bar. */
  label?: string;
  icon: LucideIcon;
  render: (props: PageProps) => ReactNode;
}

// One line per page, each view imported lazily (the page area renders inside Suspense).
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
