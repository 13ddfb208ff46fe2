// AI resume analysis: gated on the online resume's completeness, run on the profile the service holds.
import { api, failureText } from '../../service';
import type { ResumeAnalysisReport, ResumeRecord } from '../../../contract/records/resumes';
import { profileCompleteness } from '../../service/profile';
import { analysisGate, profileTextForAnalysis } from './rules';

export const EDITOR_SCROLL_DELAY_MS = 80;

export interface AnalysisContext {
  current: ResumeRecord | null;
  askConfirm: (question: string) => Promise<boolean>;
  /** Takes the user to the online editor. */
  openEditor: () => void;
  setBusy: (busy: boolean) => void;
  showReport: (report: ResumeAnalysisReport) => void;
  reload: () => Promise<void>;
  fail: (message: string) => void;
}

export async function analyseResume(context: AnalysisContext): Promise<void> {
  const { current } = context;
  const gate = analysisGate(current !== null, profileCompleteness(current?.parsed_data));
  if (gate.kind === 'too-thin') {
    if (await context.askConfirm(gate.question)) context.openEditor();
    return;
  }
  if (gate.kind === 'ask' && !(await context.askConfirm(gate.question))) return;

  context.setBusy(true);
  try {
    const resumes = await api('GET resumes/');
    const stored = Array.isArray(resumes) ? resumes[0]?.parsed_data : undefined;
    const prepared = profileTextForAnalysis(stored ?? {});
    if ('error' in prepared) throw new Error(prepared.error);
    const report = await api('POST resumes/analyze-text/', { body: { text: prepared.text } });
    context.showReport(report ?? {});
    await context.reload();
  } catch (error) {
    context.fail(failureText(error));
  } finally {
    context.setBusy(false);
  }
}
