import type { InterviewRecord, InterviewReply, TranscriptMessage } from '../../contract/records/interviews';
import type { InterviewMode } from './modes';

/** Everything the interview view holds; discarded when the view is left. */
export interface InterviewState {
  selectedJob: string;
  mode: InterviewMode;
  active: InterviewRecord | null;
  conversation: TranscriptMessage[];
  answerText: string;
  /** Spoken answers wait in the answer box for the user's check, whatever show text is. */
  confirmFirst: boolean;
  /** The recognised text of the take in the answer box; empty when no take waits for a check. */
  recognised: string;
  busy: boolean;
  /** A finish or delete from the room is under way. */
  ending: boolean;
  elapsed: number;
  showText: boolean;
  devicesReady: boolean;
  deviceProblem: string;
  cameraStream: MediaStream | null;
  recording: boolean;
  fullScreen: boolean;
  quotaPaused: boolean;
  quotaDialogOpen: boolean;
  endDialogOpen: boolean;
}

export function initialState(selectedJob: string, confirmFirst = false): InterviewState {
  return {
    selectedJob,
    mode: 'voice',
    active: null,
    conversation: [],
    answerText: '',
    confirmFirst,
    recognised: '',
    busy: false,
    ending: false,
    elapsed: 0,
    showText: false,
    devicesReady: false,
    deviceProblem: '',
    cameraStream: null,
    recording: false,
    fullScreen: false,
    quotaPaused: false,
    quotaDialogOpen: false,
    endDialogOpen: false,
  };
}

/** Choosing a form starts its device check afresh; a voice interview starts immersive. */
export function withMode(state: InterviewState, mode: InterviewMode): InterviewState {
  return { ...state, mode, devicesReady: mode === 'text', deviceProblem: '', showText: mode !== 'voice', cameraStream: null };
}

/** The user's answer, shown at once while the service works on it. */
export function withAnswer(state: InterviewState, text: string): InterviewState {
  return { ...state, answerText: '', recognised: '', conversation: [...state.conversation, { role: 'user', content: text }] };
}

/** The service's transcript is the whole conversation and replaces the local one. */
export function withReply(state: InterviewState, reply: InterviewReply | null | undefined): InterviewState {
  const transcript = reply?.transcript;
  return Array.isArray(transcript) ? { ...state, conversation: transcript } : state;
}

/** State after a finish or delete from the room; mode, job, show text and device problem stay. */
export function afterReset(state: InterviewState): InterviewState {
  return {
    ...state,
    cameraStream: null,
    active: null,
    conversation: [],
    recognised: '',
    elapsed: 0,
    devicesReady: state.mode === 'text',
    quotaPaused: false,
    quotaDialogOpen: false,
    endDialogOpen: false,
    fullScreen: false,
  };
}

/** Sending is allowed only with an answer to send and nobody else speaking. */
export function canSend(state: InterviewState): boolean {
  return state.active !== null && !state.quotaPaused && !state.busy && state.answerText.trim() !== '';
}

export function canStart(state: InterviewState): boolean {
  return !state.busy && (state.mode === 'text' || state.devicesReady);
}
