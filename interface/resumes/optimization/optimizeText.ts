// AI rewrite of one text of the online resume.
import { api } from '../../service';
import type { OptimizeProfileBody } from '../../../contract/records/resumes';
import { OPTIMIZE_SECTION_TITLE, optimizationSuggestions, optimizedText } from './rules';

/** The rewritten text, and what it still lacks to show beside it. */
export async function optimizeText(text: string): Promise<{ text: string; suggestions: string[] }> {
  const body: OptimizeProfileBody = { profile: { sections: [{ title: OPTIMIZE_SECTION_TITLE, content: text }] } };
  const answer = await api('POST resumes/optimize-profile/', { body });
  return { text: optimizedText(answer), suggestions: optimizationSuggestions(answer) };
}
