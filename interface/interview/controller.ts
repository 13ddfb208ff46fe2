import { api, emitAppEvent, failureText, INTERVIEW_ACTIVE, INTERVIEW_ENDING, INTERVIEW_FORCE_ENDED, onAppEvent, QUOTA_UPDATED, SessionStore } from '../service';
import type { InterviewRecord, InterviewReply, JobRecord } from '../../contract/records';
import type { PageId } from '../shell/pageTypes';
import { effectiveSelection } from '../service/selectedJob';
import { readConfirmFirst, writeConfirmFirst } from './confirmFirst';
import { forgetInterview, takeSentAs } from './delivery';
import { deviceCheckMissingText, isSpoken, modeInfo, type InterviewMode } from './modes';
import { isQuotaUsedUp } from './quota';
import type { ScreenOps } from './screen';
import { afterReset, canSend, initialState, withAnswer, withMode, withReply, type InterviewState } from './state';

export const PLANNED_MINUTES = 20;
export const ANSWER_DETAIL = '标准';
export const FULLSCREEN_MARKER = 'interview-fullscreen';
export const PURCHASE_RESUMED_TEXT = '支付成功，可以继续面试';
const TICK_MS = 1000;

export interface InterviewDeps {
  /** The main layout's message banner. */
  fail: (text: string) => void;
  reload: () => Promise<void>;
  go: (page: PageId) => Promise<boolean>;
  confirm: (text: string) => Promise<boolean>;
  screen: ScreenOps;
  /** Plays the interviewer's speech of a reply; resolves when it has ended or could not be played. */
  playSpeech?: (reply: InterviewReply) => Promise<void>;
  /** Silences the interviewer at once. */
  stopSpeech?: () => void;
}

export interface AnswerOptions {
  /** Typed text and confirmed text are trimmed; recognised text sent directly goes as it came. */
  trim: boolean;
}

const stopStream = (stream: MediaStream | null) => stream?.getTracks().forEach((track) => track.stop());

/**
 * An interview created after its view was left: nobody will run it, so it goes quietly, under the
 * sign-in that created it (the user may have signed out meanwhile), never under another user's.
 */
function discard(record: InterviewRecord, token: string): void {
  const now = SessionStore.token();
  if (now !== '' && now !== token) return;
  void api('DELETE interviews/:id/', { params: { id: record.id }, token }).catch(() => undefined);
}

/**
 * The mock interview of one view: its state, the service calls and the timer. Views read the state
 * through subscribe/snapshot; the voice modules drive the device check and takes through the
 * methods marked as such.
 */
export class InterviewController {
  private state: InterviewState;
  private readonly listeners = new Set<() => void>();
  private timer: ReturnType<typeof setInterval> | undefined;
  private detachers: Array<() => void> = [];
  /** The view is gone (or going): answers still on their way change nothing and show nothing. */
  private left = false;
  /** The conversation step under way (transcription, reply, the interviewer's speech); ending drops it. */
  private turn: AbortController | null = null;

  constructor(
    private deps: InterviewDeps,
    selectedJob: string,
  ) {
    this.state = initialState(selectedJob, readConfirmFirst());
  }

  /** The layout hands fresh callbacks on every render. */
  updateDeps(deps: InterviewDeps): void {
    this.deps = deps;
  }

  subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  snapshot = (): InterviewState => this.state;

  private set(change: Partial<InterviewState> | ((state: InterviewState) => InterviewState)): void {
    this.state = typeof change === 'function' ? change(this.state) : { ...this.state, ...change };
    this.listeners.forEach((listener) => listener());
  }

  /** Starts listening while the view is shown. */
  attach(): void {
    this.detach();
    this.left = false;
    this.detachers.push(onAppEvent(QUOTA_UPDATED, () => void this.quotaBought()));
    this.detachers.push(onAppEvent(INTERVIEW_ENDING, (detail) => this.endingByForce(detail.id)));
    this.detachers.push(onAppEvent(INTERVIEW_FORCE_ENDED, (detail) => this.forceEnded(detail.id)));
    this.detachers.push(this.deps.screen.onBrowserExit(() => this.browserFullScreenLeft()));
    if (this.state.active) this.startTimer();
  }

  private detach(): void {
    this.detachers.forEach((stop) => stop());
    this.detachers = [];
    this.stopTimer();
  }

  /** Leaving the view: nothing of the room may outlive it. */
  leave(): void {
    if (this.left) return;
    this.left = true;
    this.detach();
    this.dropTurn();
    this.deps.stopSpeech?.();
    stopStream(this.state.cameraStream);
    document.documentElement.classList.remove(FULLSCREEN_MARKER);
    if (this.state.fullScreen) void this.deps.screen.set(false).catch(() => undefined);
  }

  // Setup

  syncJobs(jobs: readonly JobRecord[]): void {
    const selection = effectiveSelection(this.state.selectedJob, jobs);
    if (selection !== this.state.selectedJob) this.set({ selectedJob: selection });
  }

  chooseJob(id: string, jobs: readonly JobRecord[]): void {
    this.set({ selectedJob: effectiveSelection(id, jobs) });
  }

  chooseMode(mode: InterviewMode): void {
    stopStream(this.state.cameraStream);
    this.set((state) => withMode(state, mode));
  }

  /** Remembered on this machine for the next interviews too. */
  setConfirmFirst(on: boolean): void {
    writeConfirmFirst(on);
    this.set({ confirmFirst: on });
  }

  async start(): Promise<void> {
    const { selectedJob, mode, devicesReady, busy } = this.state;
    if (busy) return;
    if (!selectedJob) {
      this.deps.fail('请先创建并选择目标岗位');
      return;
    }
    if (isSpoken(mode) && !devicesReady) {
      this.deps.fail(deviceCheckMissingText(mode));
      return;
    }
    if (!(await this.deps.confirm(modeInfo(mode).startQuestion))) return;

    this.set({ busy: true });
    const token = SessionStore.token();
    let record: InterviewRecord;
    try {
      record = await api('POST interviews/', { body: { job: selectedJob, interview_type: mode } });
    } catch (error) {
      if (!this.left) this.deps.fail(failureText(error));
      this.set({ busy: false });
      return;
    }
    if (this.left) {
      discard(record, token);
      this.set({ busy: false });
      return;
    }
    this.set({ active: record, conversation: [], elapsed: 0, answerText: '' });
    emitAppEvent(INTERVIEW_ACTIVE, { id: String(record.id) });
    this.startTimer();
    await this.inTurn((signal) => this.askService(record, '', 0, signal));
  }

  // Room

  setAnswerText(text: string): void {
    this.set({ answerText: text });
  }

  /** A take's recognised text waits in the answer box, editable, until it is sent or discarded. */
  awaitCheck(text: string): void {
    this.set({ recognised: text, answerText: text });
  }

  /**
   * The checked text goes as the answer, trimmed. How it was spoken stays the take's: its figures now
   * belong to the sent text, however much of the recognised one was corrected.
   */
  async sendChecked(): Promise<void> {
    const { active, recognised, answerText } = this.state;
    if (!active || recognised === '' || !canSend(this.state)) return;
    const text = answerText.trim();
    takeSentAs(active.id, recognised, text);
    await this.answer(text, { trim: true });
  }

  /** The take in the answer box is dropped; the user can hold to talk again. */
  discardChecked(): void {
    this.set({ recognised: '', answerText: '' });
  }

  async answer(raw: string, { trim }: AnswerOptions): Promise<void> {
    const text = trim ? raw.trim() : raw;
    const active = this.state.active;
    if (!active || this.left || text.trim() === '') return;
    this.set((state) => withAnswer(state, text));
    await this.inTurn((signal) => this.askService(active, text, this.state.elapsed, signal));
  }

  /**
   * Runs one conversation step while busy. A step begun inside another (the reply to a transcribed
   * take) belongs to it: one signal drops both, and busy ends with the outer one.
   */
  async inTurn(step: (signal: AbortSignal) => Promise<void>): Promise<void> {
    if (this.turn) return step(this.turn.signal);
    const turn = new AbortController();
    this.turn = turn;
    this.set({ busy: true });
    try {
      await step(turn.signal);
    } finally {
      if (this.turn === turn) {
        this.turn = null;
        this.set({ busy: false });
      }
    }
  }

  /** The step under way is dropped: its request is aborted, the interviewer falls silent, nothing of it is shown. */
  private dropTurn(): void {
    const turn = this.turn;
    if (!turn) return;
    this.turn = null;
    turn.abort();
    this.deps.stopSpeech?.();
    this.set({ busy: false });
  }

  /** One reply request and, in the spoken forms, the interviewer's speech; failures follow the failure rule. */
  private async askService(record: InterviewRecord, answer: string, elapsed: number, signal: AbortSignal): Promise<void> {
    let reply: InterviewReply;
    try {
      reply = await api('POST interviews/:id/reply/', {
        params: { id: record.id },
        body: { answer, planned_minutes: PLANNED_MINUTES, elapsed_seconds: elapsed, answer_detail: ANSWER_DETAIL },
        signal,
      });
    } catch (error) {
      if (!signal.aborted && this.state.active === record) this.reportFailure(failureText(error));
      return;
    }
    if (signal.aborted || this.left || this.state.active !== record) return;
    this.set((state) => withReply(state, reply));
    if (isSpoken(this.state.mode) && this.deps.playSpeech) await this.deps.playSpeech(reply);
  }

  /** A purchase lifts the pause; an interview still without its opening question asks for it again. */
  private async quotaBought(): Promise<void> {
    const { quotaPaused, active, conversation, busy } = this.state;
    this.set({ quotaPaused: false, quotaDialogOpen: false });
    if (!quotaPaused || !active) return;
    this.deps.fail(PURCHASE_RESUMED_TEXT);
    if (busy || conversation.some((message) => message.role === 'assistant')) return;
    await this.inTurn((signal) => this.askService(active, '', this.state.elapsed, signal));
  }

  /** The layout is about to end this interview by force: a reply still awaited is dropped first. */
  private endingByForce(id: string): void {
    const active = this.state.active;
    if (active && String(active.id) === id) this.dropTurn();
  }

  /** The layout ended this interview by force: the view is on its way out. */
  private forceEnded(id: string): void {
    const active = this.state.active;
    if (active && String(active.id) === id) this.leave();
  }

  /** Failure rule for every reply or transcription request of the running interview. */
  reportFailure(message: string): void {
    if (this.left) return;
    if (isQuotaUsedUp(message)) this.set({ quotaPaused: true, quotaDialogOpen: true });
    this.deps.fail(message);
  }

  toggleShowText(): void {
    this.set((state) => ({ ...state, showText: !state.showText }));
  }

  openQuotaDialog(): void {
    this.set({ quotaDialogOpen: true });
  }

  closeQuotaDialog(): void {
    this.set({ quotaDialogOpen: false });
  }

  openEndDialog(): void {
    this.set({ endDialogOpen: true });
  }

  closeEndDialog(): void {
    this.set({ endDialogOpen: false });
  }

  /** Ending drops a reply still awaited; the answer it was for stays in the transcript sent. */
  async finish(): Promise<void> {
    const active = this.state.active;
    if (!active || this.state.ending) return;
    this.dropTurn();
    this.set({ busy: true, ending: true });
    try {
      await api('POST interviews/:id/finish/', { params: { id: active.id }, body: { transcript: this.state.conversation, duration_seconds: this.state.elapsed } });
      if (this.left) return;
      await this.reset();
      await this.deps.reload();
      await this.deps.go('records');
    } catch (error) {
      if (!this.left) this.deps.fail(failureText(error));
    } finally {
      this.set({ busy: false, ending: false });
    }
  }

  async remove(): Promise<void> {
    const active = this.state.active;
    if (!active || this.state.ending) return;
    this.dropTurn();
    this.set({ busy: true, ending: true });
    try {
      await api('DELETE interviews/:id/', { params: { id: active.id } });
      forgetInterview(active.id);
      if (this.left) return;
      await this.reset();
      await this.deps.reload();
    } catch (error) {
      if (!this.left) this.deps.fail(failureText(error));
    } finally {
      this.set({ busy: false, ending: false });
    }
  }

  /** After a finish or delete; the empty id goes out before any navigation so the guard lets it pass. */
  private async reset(): Promise<void> {
    if (this.state.fullScreen) await this.switchFullScreen(false);
    document.documentElement.classList.remove(FULLSCREEN_MARKER);
    stopStream(this.state.cameraStream);
    emitAppEvent(INTERVIEW_ACTIVE, { id: '' });
    this.stopTimer();
    this.set(afterReset);
  }

  async toggleFullScreen(): Promise<void> {
    await this.switchFullScreen(!this.state.fullScreen);
  }

  private async switchFullScreen(on: boolean): Promise<void> {
    try {
      await this.deps.screen.set(on);
    } catch (error) {
      this.deps.fail(`全屏切换失败：${failureText(error)}`);
      return;
    }
    document.documentElement.classList.toggle(FULLSCREEN_MARKER, on);
    this.set({ fullScreen: on });
  }

  /** The browser left full screen by itself (Esc): the room follows instead of hiding the layout. */
  private browserFullScreenLeft(): void {
    if (!this.state.fullScreen) return;
    document.documentElement.classList.remove(FULLSCREEN_MARKER);
    this.set({ fullScreen: false });
  }

  private startTimer(): void {
    this.stopTimer();
    if (this.left) return;
    this.timer = setInterval(() => this.set((state) => ({ ...state, elapsed: state.elapsed + 1 })), TICK_MS);
  }

  private stopTimer(): void {
    if (this.timer !== undefined) clearInterval(this.timer);
    this.timer = undefined;
  }

  // Used by the device check and the voice take.

  setBusy(busy: boolean): void {
    this.set({ busy });
  }

  /** Result of a passed device check; video keeps its camera stream for the room. */
  devicesPassed(cameraStream: MediaStream | null): void {
    stopStream(this.state.cameraStream);
    this.set({ devicesReady: true, deviceProblem: '', cameraStream });
  }

  /** A check begins: earlier results no longer count. */
  devicesReset(): void {
    stopStream(this.state.cameraStream);
    this.set({ devicesReady: false, deviceProblem: '', cameraStream: null });
  }

  setDeviceProblem(text: string): void {
    this.set({ deviceProblem: text });
  }

  setRecording(recording: boolean): void {
    this.set({ recording });
  }
}
