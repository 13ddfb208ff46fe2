import { Suspense, useCallback, useEffect, useRef, useState } from 'react';
import {
  api,
  AUTH_EXPIRED,
  INTERVIEW_ACTIVE,
  INTERVIEW_ENDING,
  INTERVIEW_FORCE_ENDED,
  PREFERENCES_CHANGED,
  SessionStore,
  clearUserData,
  emitAppEvent,
  failureText,
  isNotFound,
  onAppEvent,
  readPreference,
} from '../../service';
import { askConfirm, closeWindow, isHosted, onCloseRequested } from '../../platform';
import { NoticeCentre } from '../../account/notices/NoticeCentre';
import { LoginWindow } from '../login/LoginWindow';
import { retryFailedPages } from '../lazyPage';
import { pageEntry } from '../pageTable';
import type { PageId, PageProps } from '../pageTypes';
import { LoadingIndicator } from '../widgets';
import { MessageBanner, useBanner } from './MessageBanner';
import { PageErrorGuard } from './PageErrorGuard';
import { Sidebar } from './Sidebar';
import { TopBar } from './TopBar';
import { useSharedLists } from './useSharedLists';
import './layout.css';

export const LEAVE_INTERVIEW_TEXT = '模拟面试正在进行中。切换页面将结束本次面试并生成复盘，是否继续？';
export const SIGN_OUT_INTERVIEW_TEXT = '退出登录将结束当前模拟面试，是否继续？';
export const CLOSE_INTERVIEW_TEXT = '关闭应用将结束当前模拟面试并生成复盘，是否继续？';

/** Draws the page inside the error guard, so that a failing page function is caught too. */
function CurrentPage({ id, props }: { id: PageId; props: PageProps }) {
  return <>{pageEntry(id).render(props)}</>;
}

/** The root of the interface: the login window while signed out, otherwise the framed pages. */
export function MainLayout() {
  const [signedIn, setSignedIn] = useState(() => SessionStore.authenticated());
  const [page, setPage] = useState<PageId>('home');
  const [collapsed, setCollapsed] = useState(false);
  const [noticesOpen, setNoticesOpen] = useState(false);
  const [unreadDotOn, setUnreadDotOn] = useState(() => readPreference('notifications'));
  const [bannerText, showBanner] = useBanner();
  const { lists, loading, settled, reload, empty } = useSharedLists(showBanner);

  // Refs keep the guarded callbacks stable and reading the latest state.
  const pageRef = useRef(page);
  pageRef.current = page;
  const activeInterview = useRef('');

  const becomeSignedOut = useCallback(() => {
    // The interview view goes with the sign-in; the next user must not inherit its guard.
    activeInterview.current = '';
    empty();
    showBanner('');
    setNoticesOpen(false);
    setSignedIn(false);
  }, [empty, showBanner]);

  const forceEnd = useCallback(async (): Promise<boolean> => {
    const id = activeInterview.current;
    if (!id) return true;
    // The interview view first drops a reply still awaited, which the finish makes pointless.
    emitAppEvent(INTERVIEW_ENDING, { id });
    try {
      await api('POST interviews/:id/finish/', { params: { id }, body: {} });
    } catch (failure) {
      // An interview that no longer exists has nothing left to end.
      if (!isNotFound(failure)) {
        showBanner(`结束面试失败：${failureText(failure)}`);
        return false;
      }
    }
    activeInterview.current = '';
    emitAppEvent(INTERVIEW_FORCE_ENDED, { id });
    await reload();
    return true;
  }, [reload, showBanner]);

  const go = useCallback(
    async (target: PageId): Promise<boolean> => {
      if (target === pageRef.current) return false;
      if (activeInterview.current) {
        if (!(await askConfirm(LEAVE_INTERVIEW_TEXT))) return false;
        if (!(await forceEnd())) return false;
      }
      pageRef.current = target;
      retryFailedPages();
      setPage(target);
      return true;
    },
    [forceEnd],
  );

  const signOut = useCallback(async () => {
    if (activeInterview.current) {
      if (!(await askConfirm(SIGN_OUT_INTERVIEW_TEXT))) return;
      if (!(await forceEnd())) return;
    }
    clearUserData('signed-out');
    SessionStore.clear();
    becomeSignedOut();
  }, [becomeSignedOut, forceEnd]);

  useEffect(() => {
    const offExpired = onAppEvent(AUTH_EXPIRED, becomeSignedOut);
    const offPreferences = onAppEvent(PREFERENCES_CHANGED, () => setUnreadDotOn(readPreference('notifications')));
    const offActive = onAppEvent(INTERVIEW_ACTIVE, (detail) => {
      activeInterview.current = detail?.id ? String(detail.id) : '';
    });
    return () => {
      offExpired();
      offPreferences();
      offActive();
    };
  }, [becomeSignedOut]);

  useEffect(() => {
    if (signedIn) void reload();
  }, [signedIn, reload]);

  useEffect(() => {
    // Only a signed-in user can have an interview to guard. Signed out, the page makes no bridge call, so
    // the host keeps no script engine of its own awake for the login window.
    if (!isHosted() || !signedIn) return undefined;
    let release: (() => void) | undefined;
    let gone = false;
    void onCloseRequested(async (request) => {
      if (!activeInterview.current) return;
      request.preventDefault();
      if (!(await askConfirm(CLOSE_INTERVIEW_TEXT))) return;
      if (await forceEnd()) await closeWindow();
    }).then((unsubscribe) => {
      if (gone) unsubscribe();
      else release = unsubscribe;
    });
    return () => {
      gone = true;
      release?.();
    };
  }, [forceEnd, signedIn]);

  if (!signedIn) return <LoginWindow onDone={() => setSignedIn(true)} />;

  const pageProps: PageProps = {
    jobs: lists.jobs,
    resumes: lists.resumes,
    questions: lists.questions,
    interviews: lists.interviews,
    analyses: lists.analyses,
    reviewPlan: lists.reviewPlan,
    reload,
    fail: showBanner,
    go,
  };
  const unreadDot = unreadDotOn && lists.notices.some((notice) => notice.is_read === false);

  return (
    <div className="app-shell">
      <Sidebar current={page} collapsed={collapsed} onGo={(id) => void go(id)} onSignOut={() => void signOut()} />
      <div className="app-main">
        <TopBar
          current={page}
          collapsed={collapsed}
          onToggle={() => setCollapsed((value) => !value)}
          jobs={lists.jobs}
          questions={lists.questions}
          interviews={lists.interviews}
          go={go}
          unreadDot={unreadDot}
          onBell={() => setNoticesOpen(true)}
        />
        <MessageBanner text={bannerText} onReload={() => void reload()} onClose={() => showBanner('')} />
        <main className="page-area">
          <div className="page-content">
            {loading && !settled && lists.jobs.length === 0 ? (
              <LoadingIndicator />
            ) : (
              <PageErrorGuard key={page} onBack={() => void go('jobs')}>
                <Suspense fallback={<LoadingIndicator />}>
                  <CurrentPage id={page} props={pageProps} />
                </Suspense>
              </PageErrorGuard>
            )}
          </div>
        </main>
      </div>
      {noticesOpen ? <NoticeCentre notices={lists.notices} onClose={() => setNoticesOpen(false)} reload={reload} /> : null}
    </div>
  );
}
