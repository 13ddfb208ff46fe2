import { api } from '../../service';
import type { QuotaRecord } from '../../../contract/records/account';
import { readReport, substituteReport, type UsageReport } from './report';

export interface LoadedUsage {
  report: UsageReport;
  substitute: boolean;
}

/** The quota, or null when it cannot be had (the tiles then read zeros). */
export function loadQuota(): Promise<QuotaRecord | null> {
  return api('GET quota/').then(
    (quota) => quota ?? null,
    () => null,
  );
}

/**
 * The service's usage report; when it cannot deliver one, counts of the user's own records.
 * Null when neither can be had.
 */
export async function loadUsage(): Promise<LoadedUsage | null> {
  try {
    return { report: readReport(await api('GET analyses/token-usage/')), substitute: false };
  } catch {
    try {
      const [analyses, interviews, questions] = await Promise.all([
        api('GET analyses/'),
        api('GET interviews/'),
        api('GET questions/'),
      ]);
      return { report: substituteReport(asList(analyses), asList(interviews), asList(questions)), substitute: true };
    } catch {
      return null;
    }
  }
}

const asList = <T>(value: T[] | null | undefined): T[] => (Array.isArray(value) ? value : []);
