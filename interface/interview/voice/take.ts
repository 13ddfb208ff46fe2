import { closeContext, MICROPHONE, resumeWithin, stopTracks, type MediaPlatform } from './mediaDevices';

export const CAPTURE_FRAMES = 4096;

export interface CapturedAudio {
  blocks: Float32Array[];
  sampleRate: number;
}

/**
 * One press of the hold-to-talk button: the microphone, an audio context at the device's own rate
 * and a capture processor that keeps a copy of every mono block. Nothing of it is heard.
 */
export class VoiceTake {
  private readonly blocks: Float32Array[] = [];
  private released = false;

  private constructor(
    private readonly stream: MediaStream,
    private readonly context: AudioContext,
    private readonly source: MediaStreamAudioSourceNode,
    private readonly processor: ScriptProcessorNode,
    private readonly mute: GainNode,
  ) {
    processor.onaudioprocess = (event) => {
      // The engine reuses its buffer for the next block.
      if (!this.released) this.blocks.push(new Float32Array(event.inputBuffer.getChannelData(0)));
    };
  }

  /** Opens the microphone and starts capturing; whatever was opened is released when this fails. */
  static async open(platform: MediaPlatform): Promise<VoiceTake> {
    let stream: MediaStream | null = null;
    let context: AudioContext | null = null;
    try {
      stream = await platform.getUserMedia({ audio: MICROPHONE });
      context = platform.createAudioContext();
      // A context that stays held back captures no block, which the end of the take reports.
      await resumeWithin(context);
      const source = context.createMediaStreamSource(stream);
      const processor = context.createScriptProcessor(CAPTURE_FRAMES, 1, 1);
      // The processor only runs while connected to the output; a gain of 0 keeps the capture silent.
      const mute = context.createGain();
      mute.gain.value = 0;
      const take = new VoiceTake(stream, context, source, processor, mute);
      source.connect(processor);
      processor.connect(mute);
      mute.connect(context.destination);
      return take;
    } catch (error) {
      stopTracks(stream);
      closeContext(context);
      throw error;
    }
  }

  get sampleRate(): number {
    return this.context.sampleRate;
  }

  /** Ends the take: the graph is taken apart, the microphone stopped and the context closed. */
  finish(): CapturedAudio {
    if (!this.released) {
      this.released = true;
      this.processor.onaudioprocess = null;
      this.source.disconnect();
      this.processor.disconnect();
      this.mute.disconnect();
      stopTracks(this.stream);
      closeContext(this.context);
    }
    return { blocks: this.blocks, sampleRate: this.context.sampleRate };
  }
}
