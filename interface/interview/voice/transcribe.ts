import { api, readGlossary } from '../../service';

/**
 * The recognised speech of a WAV file; a missing text counts as nothing recognised. The user's own
 * glossary goes with it, as words to expect. `signal` drops the call.
 */
export async function transcribeTake(interviewId: string, audioBase64: string, signal?: AbortSignal): Promise<string> {
  const terms = readGlossary();
  const body = terms.length > 0 ? { audio_base64: audioBase64, terms } : { audio_base64: audioBase64 };
  const answer = await api('POST interviews/:id/transcribe/', { params: { id: interviewId }, body, signal });
  return typeof answer?.text === 'string' ? answer.text : '';
}
