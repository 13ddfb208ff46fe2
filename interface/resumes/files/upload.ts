// Sending a checked resume file; the service keeps only the newest one.
import { api, multipartForm } from '../../service';
import { checkResumeFile } from './uploadCheck';

export async function uploadResume(file: File): Promise<void> {
  const check = await checkResumeFile(file);
  if (!check.ok) throw new Error(check.message);
  await api('POST resumes/', { body: multipartForm({ file, name: file.name, file_type: check.fileType }) });
}
