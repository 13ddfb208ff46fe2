import type { InterviewMedia } from '../mediaKit';
import { playSpeech, stopSpeech } from '../speech/playSpeech';
import { DeviceCheck } from './DeviceCheck';
import { TalkControls } from './TalkControls';

/** The voice and video forms' parts of the interview view. */
export const spokenMedia: InterviewMedia = {
  DeviceCheck,
  TalkControls,
  playSpeech: (reply) => playSpeech(reply),
  stopSpeech,
};
