import { request } from '../../service';
import type { TranscribeAnswer, TranscribeBody } from '../../../contract/records/interviews';

/** The recognised speech of a WAV file; a missing text counts as nothing recognised. `signal` drops the call. */
export async function transcribeTake(interviewId: string, audioBase64: string, signal?: AbortSignal): Promise<string> {
  const body: TranscribeBody = { audio_base64: audioBase64 };
  const answer = await request<TranscribeAnswer | null>(`interviews/${encodeURIComponent(interviewId)}/transcribe/`, { method: 'POST', body, signal });
  return typeof answer?.text === 'string' ? answer.text : '';
}
