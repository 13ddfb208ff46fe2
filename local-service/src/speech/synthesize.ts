import { spawn } from 'node:child_process';
import { endpointClient, failureReason } from '../ai/model/client.ts';
import type { ServiceLog } from '../log.ts';
import type { VoiceEndpoint } from './settings.ts';
import { withExactSizes } from './wav.ts';

export interface SpokenAudio {
  audio_base64: string;
  audio_mime: string;
}

export interface SpeechSynthesizer {
  /** Speech for the text, or null where synthesis is unavailable or fails. */
  synthesize(text: string): Promise<SpokenAudio | null>;
}

const LIMIT_BYTES = 32 * 1024 * 1024;
const TIME_LIMIT_MS = 20000;

/** The WAV bytes, null when synthesis failed, or 'missing' when espeak-ng is not installed. */
function runEspeak(text: string): Promise<Buffer | null | 'missing'> {
  return new Promise((resolve) => {
    // The text goes through standard input, so nothing of it can be read as an option.
    const child = spawn('espeak-ng', ['-v', 'cmn', '-s', '170', '--stdout'], { stdio: ['pipe', 'pipe', 'ignore'] });
    const chunks: Buffer[] = [];
    let size = 0;
    const timer = setTimeout(() => child.kill('SIGKILL'), TIME_LIMIT_MS);
    child.stdout.on('data', (chunk: Buffer) => {
      size += chunk.length;
      if (size > LIMIT_BYTES) child.kill('SIGKILL');
      else chunks.push(chunk);
    });
    child.on('error', () => {
      clearTimeout(timer);
      resolve('missing');
    });
    child.on('close', (code) => {
      clearTimeout(timer);
      resolve(code === 0 && size > 44 && size <= LIMIT_BYTES ? Buffer.concat(chunks) : null);
    });
    child.stdin.on('error', () => undefined);
    child.stdin.end(text);
  });
}

export function espeakSynthesizer(): SpeechSynthesizer {
  let available = true;
  return {
    async synthesize(text) {
      if (!available || text.trim() === '') return null;
      const wav = await runEspeak(text);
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
  const openai = endpointClient(endpoint, TIME_LIMIT_MS);
  const host = new URL(endpoint.baseURL).host;
  return {
    async synthesize(text) {
      if (text.trim() === '') return null;
      try {
        const response = await openai.audio.speech.create({ model: endpoint.model, voice: endpoint.voice, input: text, response_format: 'mp3' });
        const audio = Buffer.from(await response.arrayBuffer());
        if (audio.length === 0 || audio.length > LIMIT_BYTES) throw new Error(`语音数据大小不正确（${audio.length} 字节）`);
        const type = (response.headers.get('content-type') ?? '').split(';')[0].trim();
        return { audio_base64: audio.toString('base64'), audio_mime: type.startsWith('audio/') ? type : 'audio/mpeg' };
      } catch (error) {
        log.error(`语音合成失败，改用 espeak-ng：${failureReason(error, host, endpoint.apiKey)}`);
        return fallback.synthesize(text);
      }
    },
  };
}
