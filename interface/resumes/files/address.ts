// Where a resume's file lives, what kind it is and how its status reads.
import type { ResumeRecord } from '../../../contract/records/resumes';

/**
 * Absolute http(s) addresses are kept; anything else is a path on the service's host, resolved
 * against the origin of the service base URL (its own path is not kept).
 */
export function resolveFileAddress(address: string, serviceBaseUrl: string): string {
  if (/^https?:\/\//i.test(address)) return address;
  try {
    const path = `/${address.replace(/^\/+/, '')}`;
    return new URL(path, new URL(serviceBaseUrl).origin).toString();
  } catch {
    return address;
  }
}

/** Part of a name after its last "." (the whole name when it has none), case unchanged. */
export function fileExtension(name: string): string {
  const dot = name.lastIndexOf('.');
  return dot < 0 ? name : name.slice(dot + 1);
}

export function isPdfResume(resume: Pick<ResumeRecord, 'file_type' | 'name'>): boolean {
  const kind = resume.file_type || fileExtension(resume.name ?? '');
  return kind.toLowerCase() === 'pdf';
}

export function resumeStatusText(status: string | null | undefined): string {
  if (status === 'uploaded') return '已上传，等待解析';
  if (status === 'completed') return '解析完成';
  return status || '待解析';
}
