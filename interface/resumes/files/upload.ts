// Sending a checked resume file; the service keeps only the newest one.
import { post } from '../../service';
import { checkResumeFile } from './uploadCheck';

export async function uploadResume(file: File): Promise<void> {
  const check = await checkResumeFile(file);
  if (!check.ok) throw new Error(check.message);
  const form = new FormData();
  form.append('file', file, file.name);
  form.append('name', file.name);
  form.append('file_type', check.fileType);
  await post('resumes/', form);
}
