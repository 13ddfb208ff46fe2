import { useCallback, useRef, useState } from 'react';
import { api, failureText, recordsListed, SessionStore, type ListName } from '../../service';
import type { AnalysisRecord, InterviewRecord, JobRecord, NoticeRecord, QuestionRecord, RecordId, ResumeRecord, ReviewPlanItem } from '../../../contract/records';

export interface SharedLists {
  jobs: JobRecord[];
  resumes: ResumeRecord[];
  questions: QuestionRecord[];
  interviews: InterviewRecord[];
  analyses: AnalysisRecord[];
  notices: NoticeRecord[];
  reviewPlan: ReviewPlanItem[];
}

export const EMPTY_LISTS: SharedLists = { jobs: [], resumes: [], questions: [], interviews: [], analyses: [], notices: [], reviewPlan: [] };

const asList = <T,>(value: unknown): T[] => (Array.isArray(value) ? (value as T[]) : []);

/**
 * The shared lists. Only the latest-started reload may apply its answers, so a slow earlier
 * reload can never put older lists over newer ones; emptying also outdates running reloads.
 */
export function useSharedLists(showBanner: (text: string) => void) {
  const [lists, setLists] = useState<SharedLists>(EMPTY_LISTS);
  const [loading, setLoading] = useState(false);
  // Whether a reload has ended since sign-in: later reloads keep the page (and what the user is typing) in place.
  const [settled, setSettled] = useState(false);
  const generation = useRef(0);

  const reload = useCallback(async () => {
    if (!SessionStore.token()) return;
    const mine = ++generation.current;
    setLoading(true);
    showBanner('');
    try {
      const [jobs, resumes, questions, interviews, analyses, notices, reviewPlan] = await Promise.all([
        api('GET jobs/'),
        api('GET resumes/'),
        api('GET questions/'),
        api('GET interviews/'),
        api('GET analyses/'),
        api('GET notices/'),
        api('GET review-plan/'),
      ]);
      if (mine !== generation.current) return;
      const answered = { jobs, resumes, questions, interviews, analyses, notices };
      for (const list of Object.keys(answered) as ListName[]) {
        const records: unknown = answered[list];
        if (Array.isArray(records)) recordsListed(list, records.map((record: { id: RecordId }) => record.id));
      }
      setLists({
        jobs: asList(jobs),
        resumes: asList(resumes),
        questions: asList(questions),
        interviews: asList(interviews),
        analyses: asList(analyses),
        notices: asList(notices),
        reviewPlan: asList(reviewPlan),
      });
    } catch (failure) {
      if (mine === generation.current) showBanner(failureText(failure));
    } finally {
      if (mine === generation.current) {
        setLoading(false);
        setSettled(true);
      }
    }
  }, [showBanner]);

  const empty = useCallback(() => {
    generation.current += 1;
    setLists(EMPTY_LISTS);
    setLoading(false);
    setSettled(false);
  }, []);

  return { lists, loading, settled, reload, empty };
}
