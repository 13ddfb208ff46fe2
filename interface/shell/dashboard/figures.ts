import type { AnalysisRecord, InterviewRecord, JobRecord, ResumeRecord } from '../../../contract/records';
import type { PageId } from '../pageTypes';
import { formatDuration } from '../widgets/text';

const TREND_LENGTH = 10;
const NEWEST_JOBS = 4;

export interface DashboardTile {
  label: string;
  value: string | number;
  suffix?: string;
  target: PageId;
}

export interface CompositionRow {
  label: string;
  count: number;
}

export interface LatestInterview {
  score: number;
  title: string;
  line: string;
}

export interface DashboardFigures {
  heroScore: number;
  tiles: DashboardTile[];
  scoreTrend: number[];
  durationTrend: number[];
  composition: CompositionRow[];
  newestJobs: JobRecord[];
  latest: LatestInterview | null;
}

export interface DashboardLists {
  jobs: JobRecord[];
  resumes: ResumeRecord[];
  analyses: AnalysisRecord[];
  interviews: InterviewRecord[];
}

/** A number the service may leave out (or send as something else) counts as 0. */
const figure = (value: unknown): number => {
  const n = Number(value);
  return Number.isFinite(n) ? n : 0;
};

/** Oldest first: the lists come newest first. */
const oldestFirst = <T>(newest: T[]): T[] => newest.slice(0, TREND_LENGTH).reverse();

const COMPOSITION: Array<{ type: string; label: string }> = [
  { type: 'job', label: '岗位分析' },
  { type: 'resume', label: '简历分析' },
  { type: 'match', label: '岗位匹配' },
];

/** Everything the home page shows, derived from the shared lists (interviews newest first). */
export function dashboardFigures({ jobs, resumes, analyses, interviews }: DashboardLists): DashboardFigures {
  const newest = interviews[0];
  const completed = interviews.filter((interview) => interview.status === 'completed');
  return {
    heroScore: figure(newest?.score),
    tiles: [
      { label: '目标岗位', value: jobs.length, suffix: '个', target: 'jobs' },
      { label: '简历状态', value: resumes.length > 0 ? '已上传' : '待完善', target: 'resume' },
      { label: 'AI 分析', value: analyses.length, suffix: '次', target: 'interview' },
      { label: '模拟面试', value: interviews.length, suffix: '场', target: 'interview' },
    ],
    scoreTrend: oldestFirst(completed).map((interview) => figure(interview.score)),
    durationTrend: oldestFirst(interviews).map((interview) => Math.round(figure(interview.duration_seconds) / 60)),
    composition: COMPOSITION.map(({ type, label }) => ({
      label,
      count: analyses.filter((analysis) => analysis.analysis_type === type).length,
    })),
    newestJobs: jobs.slice(0, NEWEST_JOBS),
    latest: newest
      ? {
          score: figure(newest.score),
          title: newest.job_title || '综合面试',
          line: `${formatDuration(figure(newest.duration_seconds))} · ${newest.status === 'completed' ? '已完成复盘' : '进行中'}`,
        }
      : null,
  };
}
