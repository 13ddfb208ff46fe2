import { failureText } from '../../service';
import type { InterviewController } from '../controller';
import { runDeviceCheck, type CheckMode } from './deviceCheck';
import type { MediaPlatform } from './mediaDevices';
import { VoiceTake } from './take';
import { transcribeTake } from './transcribe';
import { takeDelivery, voiceActivity } from '../delivery';
import { keepTake } from '../replay/keepTake';
import { base64OfBytes, resample, wavOfSamples } from './wav';

export const EMPTY_TAKE_TEXT = '录音内容为空，请按住按钮说话后再松开';

export type TakeResult = 'send' | 'confirm' | 'check';

/**
 * Chosen in the setup, the recognised text waits in the answer box to be checked and corrected;
 * otherwise, with the conversation shown it waits for confirmation, and hidden it goes at once.
 */
export const takeResult = (showText: boolean, confirmFirst: boolean): TakeResult => (confirmFirst ? 'check' : showText ? 'confirm' : 'send');

export interface VoiceDeps {
  controller: InterviewController;
  /** The main layout's message banner. */
  fail: (text: string) => void;
  platform: MediaPlatform;
  transcribe?: (interviewId: string, audioBase64: string, signal: AbortSignal) => Promise<string>;
}

/**
 * Runs the device check for the view. `stillShown` tells whether the view is still there when the
 * check ends; a camera stream nobody will show is stopped at once.
 */
export async function checkDevices(mode: CheckMode, { controller, fail, platform }: VoiceDeps, stillShown: () => boolean): Promise<void> {
  controller.setBusy(true);
  controller.devicesReset();
  const outcome = await runDeviceCheck(mode, platform);
  if (!stillShown()) {
    if (outcome.passed) outcome.cameraStream?.getTracks().forEach((track) => track.stop());
    return;
  }
  if (outcome.passed) {
    controller.devicesPassed(outcome.cameraStream);
  } else {
    controller.setDeviceProblem(outcome.problem);
    fail(`设备检测失败：${outcome.problem}`);
  }
  controller.setBusy(false);
}

/** Hold-to-talk for one room: a take per press, transcribed when released. */
export class TalkDriver {
  private take: VoiceTake | null = null;
  private opening = false;
  private releasedWhileOpening = false;
  private disposed = false;

  constructor(private readonly deps: VoiceDeps) {}

  async press(): Promise<void> {
    const { controller, fail, platform } = this.deps;
    const state = controller.snapshot();
    if (!state.active || state.busy || state.recording || state.quotaPaused || this.opening || this.take || this.disposed) return;
    this.opening = true;
    this.releasedWhileOpening = false;
    let take: VoiceTake;
    try {
      take = await VoiceTake.open(platform);
    } catch (error) {
      const message = failureText(error);
      if (!this.disposed) {
        controller.setDeviceProblem(message);
        fail(`无法使用麦克风：${message}`);
      }
      return;
    } finally {
      this.opening = false;
    }
    if (this.disposed) {
      take.finish();
      return;
    }
    this.take = take;
    controller.setRecording(true);
    // A quick click lets go before the microphone is open: that take ends as soon as it began.
    if (this.releasedWhileOpening) await this.release();
  }

  async release(): Promise<void> {
    if (this.opening) {
      this.releasedWhileOpening = true;
      return;
    }
    const take = this.take;
    if (!take) return;
    const { controller, fail } = this.deps;
    this.take = null;
    controller.setRecording(false);
    const { blocks, sampleRate } = take.finish();
    if (blocks.length === 0) {
      fail(EMPTY_TAKE_TEXT);
      return;
    }
    const active = controller.snapshot().active;
    if (!active) return;
    // Transcription and the reply to it are one step of the conversation: ending the interview drops both.
    await controller.inTurn(async (signal) => {
      try {
        const transcribe = this.deps.transcribe ?? transcribeTake;
        // The 16 kHz samples sent for transcription are the ones the delivery is measured on.
        const samples = resample(blocks, sampleRate);
        const voice = voiceActivity(samples);
        const text = await transcribe(String(active.id), base64OfBytes(wavOfSamples(samples)), signal);
        const state = controller.snapshot();
        if (this.disposed || signal.aborted || state.active !== active) return;
        if (text.trim() !== '') keepTake(active.id, takeDelivery(voice, text), samples);
        const result = takeResult(state.showText, state.confirmFirst);
        if (result === 'check') {
          if (text.trim() !== '') controller.awaitCheck(text);
        } else if (result === 'confirm') {
          controller.setAnswerText(text);
        } else {
          await controller.answer(text, { trim: false });
        }
      } catch (error) {
        if (!this.disposed && !signal.aborted) controller.reportFailure(failureText(error));
      }
    });
  }

  /** The room goes away: a running take releases the microphone without sending anything. */
  dispose(): void {
    this.disposed = true;
    this.take?.finish();
    this.take = null;
  }
}
