import { spawn } from 'node:child_process';
import type { InterviewReply } from '../../../contract/records/interviews.ts';
import { AI_DEADLINE_MS, deadline, type AiCall } from '../ai/call.ts';
import { bounded, endpointClient, failureReason } from '../openai/endpoint.ts';
import type { ServiceLog } from '../log.ts';
import type { VoiceEndpoint } from './settings.ts';
import { withExactSizes } from './wav.ts';

/** The interviewer's voice, in the fields the reply carries it in. */
export type SpokenAudio = Required<Pick<InterviewReply, 'audio_base64' | 'audio_mime'>>;

export interface SpeechSynthesizer {
  /** Speech for the text, or null where synthesis is unavailable, fails or runs past the request's deadline. */
  synthesize(text: string, call: AiCall): Promise<SpokenAudio | null>;
}

const LIMIT_BYTES = 32 * 1024 * 1024;
const TIME_LIMIT_MS = 20000;

/** The WAV bytes, null when synthesis failed or `signal` ended it, or 'missing' when espeak-ng is not installed. */
function runEspeak(text: string, signal: AbortSignal): Promise<Buffer | null | 'missing'> {
  if (signal.aborted) return Promise.resolve(null);
  return new Promise((resolve) => {
    // The text goes through standard input, so nothing of it can be read as an option.
    const child = spawn('espeak-ng', ['-v', 'cmn', '-s', '170', '--stdout'], { stdio: ['pipe', 'pipe', 'ignore'] });
    const chunks: Buffer[] = [];
    let size = 0;
    const timer = setTimeout(() => child.kill('SIGKILL'), TIME_LIMIT_MS);
    const stop = () => child.kill('SIGKILL');
    signal.addEventListener('abort', stop, { once: true });
    const done = () => {
      clearTimeout(timer);
      signal.removeEventListener('abort', stop);
    };
    child.stdout.on('data', (chunk: Buffer) => {
      size += chunk.length;
      if (size > LIMIT_BYTES) child.kill('SIGKILL');
      else chunks.push(chunk);
    });
    child.on('error', () => {
      done();
      resolve('missing');
    });
    child.on('close', (code) => {
      done();
      resolve(code === 0 && size > 44 && size <= LIMIT_BYTES ? Buffer.concat(chunks) : null);
    });
    child.stdin.on('error', () => undefined);
    child.stdin.end(text);
  });
}

export function espeakSynthesizer(): SpeechSynthesizer {
  let available = true;
  return {
    async synthesize(text, call) {
      if (!available || text.trim() === '') return null;
      const wav = await runEspeak(text, call.within(AI_DEADLINE_MS));
      if (wav === 'missing') available = false;
      if (wav === null || wav === 'missing') return null;
      return { audio_base64: withExactSizes(wav).toString('base64'), audio_mime: 'audio/wav' };
    },
  };
}

/**
 * The interviewer's voice from an OpenAI-compatible endpoint. When it fails the reply is still
 * spoken, by the fallback: in an immersive interview the question is heard, not read.
 */
export function endpointSynthesizer(endpoint: VoiceEndpoint, fallback: SpeechSynthesizer, log: ServiceLog): SpeechSynthesizer {
  const deadlineMs = endpoint.deadlineMs ?? AI_DEADLINE_MS;
  const openai = endpointClient(endpoint, TIME_LIMIT_MS);
  const host = new URL(endpoint.baseURL).host;
  const fallBack = (reason: string, text: string, call: AiCall) => {
    log.error(`语音合成失败，改用 espeak-ng：${reason}`);
    return fallback.synthesize(text, call);
  };
  return {
    async synthesize(text, call) {
      if (text.trim() === '') return null;
      // The voice's own limit, retries included, inside what is left of the request's deadline.
      const limit = deadline(TIME_LIMIT_MS, call.within(deadlineMs));
      let audio: Buffer;
      let type: string;
      try {
        const response = await bounded(
          openai.audio.speech.create({ model: endpoint.model, voice: endpoint.voice, input: text, response_format: 'mp3' }, { signal: limit.signal }),
          limit.signal,
        );
        audio = Buffer.from(await bounded(response.arrayBuffer(), limit.signal));
        type = (response.headers.get('content-type') ?? '').split(';')[0].trim();
      } catch (error) {
        return fallBack(failureReason(error, host, limit.signal), text, call);
      } finally {
        limit.clear();
      }
      if (audio.length === 0 || audio.length > LIMIT_BYTES) return fallBack(`语音数据大小不正确（${audio.length} 字节）`, text, call);
      return { audio_base64: audio.toString('base64'), audio_mime: type.startsWith('audio/') ? type : 'audio/mpeg' };
    },
  };
}
