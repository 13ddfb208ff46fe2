// AI rewrite of one text of the online resume.
import { api } from '../../service';
import type { OptimizeProfileBody } from '../../../contract/records/resumes';
import { OPTIMIZE_SECTION_TITLE, optimizedText } from './rules';

export async function optimizeText(text: string): Promise<string> {
  const body: OptimizeProfileBody = { profile: { sections: [{ title: OPTIMIZE_SECTION_TITLE, content: text }] } };
  return optimizedText(await api('POST resumes/optimize-profile/', { body }));
}
