// Saving a document the page has made. In the desktop host the host asks where (its native save dialog)
// and writes the file there; in a browser Markdown downloads and a PDF goes through the print dialog.
import { invoke, isHosted } from './bridge';

type HostAnswer = { saved?: boolean; path?: string };

/** Where a saved document went: the file the host wrote, a browser download under its name, or the print dialog. */
export type SavedTo = { kind: 'file'; path: string } | { kind: 'download'; fileName: string } | { kind: 'print' };

const asError = (reason: unknown) => (reason instanceof Error ? reason : new Error(String(reason)));

async function hostSave(args: Record<string, unknown>): Promise<SavedTo | null> {
  try {
    const answer = await invoke<HostAnswer>('export_review', args);
    return answer?.saved ? { kind: 'file', path: String(answer.path ?? args.file_name) } : null;
  } catch (reason) {
    throw asError(reason);
  }
}

function download(fileName: string, text: string): void {
  const url = URL.createObjectURL(new Blob([text], { type: 'text/markdown;charset=utf-8' }));
  const link = document.createElement('a');
  link.href = url;
  link.download = fileName;
  link.style.display = 'none';
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60_000);
}

/** Resolves where the file went, or null when the user cancelled; rejects with the reason it failed. */
export async function saveMarkdownFile(fileName: string, text: string): Promise<SavedTo | null> {
  if (isHosted()) return hostSave({ format: 'markdown', file_name: fileName, content: text });
  download(fileName, text);
  return { kind: 'download', fileName };
}

/**
 * A PDF of the page as laid out for print. The browser's print dialog takes the document title as the
 * name it offers, so the title is the file's name while the dialog is up.
 */
export async function savePdfFile(fileName: string): Promise<SavedTo | null> {
  if (isHosted()) return hostSave({ format: 'pdf', file_name: fileName });
  const title = document.title;
  document.title = fileName.replace(/\.pdf$/i, '');
  try {
    window.print();
  } finally {
    document.title = title;
  }
  return { kind: 'print' };
}
