import type { PageProps } from '../shell/pageTypes';
import { InterviewPage } from './InterviewPage';
import { spokenMedia } from './voice';

/** The page-table entry of the mock interview. */
export function InterviewRoute(props: PageProps) {
  return <InterviewPage {...props} media={spokenMedia} />;
}
