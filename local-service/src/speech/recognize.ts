// Speech recognition of the candidate's takes by an OpenAI-compatible endpoint. Without one the
// service has no recogniser: it never makes up a transcript.
import { toFile } from 'openai';
import { AI_DEADLINE_MS, deadline } from '../ai/call.ts';
import { bounded, endpointClient, failureReason } from '../openai/endpoint.ts';
import { fail, type Failure } from '../http/result.ts';
import type { ServiceLog } from '../log.ts';
import type { SpeechEndpoint } from './settings.ts';

export interface SpeechRecognizer {
  /**
   * The text spoken in a 16 kHz mono WAV file, or a failure to show; `prompt` names words to expect,
   * `signal` ends it early.
   */
  transcribe(wav: Buffer, options?: { prompt?: string; signal?: AbortSignal }): Promise<string | Failure>;
}

export const noRecognizer = fail(503, '本地服务未配置语音识别服务，请改用对话面试');

export function endpointRecognizer(endpoint: SpeechEndpoint, log: ServiceLog): SpeechRecognizer {
  const deadlineMs = endpoint.deadlineMs ?? AI_DEADLINE_MS;
  const openai = endpointClient(endpoint, deadlineMs);
  const host = new URL(endpoint.baseURL).host;
  return {
    async transcribe(wav, { prompt = '', signal } = {}) {
      // One take is one request: the SDK's retries share its deadline.
      const limit = deadline(deadlineMs, signal);
      let reason: string;
      try {
        const transcription: { text?: unknown } = await bounded(
          openai.audio.transcriptions.create(
            {
              file: await toFile(wav, 'answer.wav', { type: 'audio/wav' }),
              model: endpoint.model,
              language: 'zh',
              response_format: 'json',
              ...(prompt === '' ? {} : { prompt }),
            },
            { signal: limit.signal },
          ),
          limit.signal,
        );
        if (typeof transcription.text === 'string') return transcription.text.trim();
        reason = '服务没有返回识别文字';
      } catch (error) {
        reason = failureReason(error, host, limit.signal);
      } finally {
        limit.clear();
      }
      log.error(`语音识别失败：${reason}`);
      return fail(502, `语音识别服务暂时不可用：${reason}`);
    },
  };
}
