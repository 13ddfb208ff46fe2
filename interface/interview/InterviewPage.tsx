import { useEffect, useState, useSyncExternalStore } from 'react';
import { initialJobSelection } from '../service/selectedJob';
import { askConfirm } from '../platform';
import type { PageProps } from '../shell/pageTypes';
import { InterviewController, type InterviewDeps } from './controller';
import { EndDialog, QuotaDialog } from './dialogs';
import { InterviewRoom } from './InterviewRoom';
import type { InterviewMedia } from './mediaKit';
import { platformScreen } from './screen';
import { SetupView } from './SetupView';
import './interview.css';

export interface InterviewPageProps extends PageProps {
  media: InterviewMedia;
}

export function InterviewPage({ jobs, reload, fail, go, media }: InterviewPageProps) {
  const deps: InterviewDeps = { fail, reload, go, confirm: askConfirm, screen: platformScreen, playSpeech: media.playSpeech, stopSpeech: media.stopSpeech };
  const [controller] = useState(() => new InterviewController(deps, initialJobSelection(jobs)));
  controller.updateDeps(deps);
  const state = useSyncExternalStore(controller.subscribe, controller.snapshot);

  useEffect(() => {
    controller.attach();
    return () => controller.leave();
  }, [controller]);

  useEffect(() => controller.syncJobs(jobs), [controller, jobs]);

  const part = { controller, state, fail };
  if (!state.active) return <SetupView {...part} jobs={jobs} media={media} />;

  const job = jobs.find((item) => String(item.id) === state.selectedJob);
  const jobTitle = job?.title || state.active.job_title || '综合面试';
  return (
    <>
      <InterviewRoom {...part} jobTitle={jobTitle} media={media} />
      {state.endDialogOpen ? <EndDialog {...part} /> : null}
      {state.quotaDialogOpen ? <QuotaDialog {...part} /> : null}
    </>
  );
}
