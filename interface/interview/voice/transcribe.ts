import { post } from '../../service';
import type { TranscribeAnswer, TranscribeBody } from '../../service/records';

/** The recognised speech of a WAV file; a missing text counts as nothing recognised. */
export async function transcribeTake(interviewId: string, audioBase64: string): Promise<string> {
  const body: TranscribeBody = { audio_base64: audioBase64 };
  const answer = await post<TranscribeAnswer | null>(`interviews/${encodeURIComponent(interviewId)}/transcribe/`, body);
  return typeof answer?.text === 'string' ? answer.text : '';
}
