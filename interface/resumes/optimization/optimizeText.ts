// AI rewrite of one text of the online resume.
import { post } from '../../service';
import type { OptimizeProfileAnswer, OptimizeProfileBody } from '../../../contract/records/resumes';
import { OPTIMIZE_SECTION_TITLE, optimizedText } from './rules';

export async function optimizeText(text: string): Promise<string> {
  const body: OptimizeProfileBody = { profile: { sections: [{ title: OPTIMIZE_SECTION_TITLE, content: text }] } };
  return optimizedText(await post<OptimizeProfileAnswer>('resumes/optimize-profile/', body));
}
