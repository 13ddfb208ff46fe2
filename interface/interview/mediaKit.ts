import type { ComponentType } from 'react';
import type { InterviewReply } from '../../contract/records/interviews';
import type { InterviewController } from './controller';
import type { InterviewState } from './state';

/** What a spoken-form part of the view receives. */
export interface InterviewPartProps {
  controller: InterviewController;
  state: InterviewState;
  /** The main layout's message banner. */
  fail: (text: string) => void;
}

/**
 * The voice and video forms' own modules, handed to the interview page as one kit: the setup
 * view's device check (hint, camera preview, check button, permission dialog), the room's talk
 * controls (hold-to-talk and confirmation strip) and the interviewer's speech. The page entry
 * (index.tsx) hands the kit to the page.
 *
 * The parts drive the view through the controller: setBusy, devicesReset / devicesPassed /
 * setDeviceProblem for the check, setRecording and setAnswerText for a take, answer(text, { trim })
 * to send recognised speech, reportFailure(message) for a failed transcription. A part that opens
 * the microphone releases it when it unmounts, since that is when the view is left.
 */
export interface InterviewMedia {
  DeviceCheck: ComponentType<InterviewPartProps>;
  TalkControls: ComponentType<InterviewPartProps>;
  playSpeech: (reply: InterviewReply) => Promise<void>;
  stopSpeech: () => void;
}
