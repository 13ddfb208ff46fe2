import { api } from '../../service';

/** The recognised speech of a WAV file; a missing text counts as nothing recognised. `signal` drops the call. */
export async function transcribeTake(interviewId: string, audioBase64: string, signal?: AbortSignal): Promise<string> {
  const answer = await api('POST interviews/:id/transcribe/', { params: { id: interviewId }, body: { audio_base64: audioBase64 }, signal });
  return typeof answer?.text === 'string' ? answer.text : '';
}
