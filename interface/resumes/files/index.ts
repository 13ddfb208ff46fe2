// Resume files: upload with its content check, the file panel, the preview and parse-and-fill, and
// the file utilities other views use.
//
// The resume page renders the file panel and owns the one busy flag:
//
//   <ResumeFilesPanel resume={resumes[0] ?? null} busy={busy} setBusy={setBusy} reload={reload}
//     fail={fail} replaceProfile={writes.replace} onProfileFilled={() => setFilled((n) => n + 1)} />
//
// `onProfileFilled(profile)` fires after a successful parse-and-fill, once the lists were reloaded;
// the page uses it to create the online editor afresh (the profile passed is what was stored).
// `replaceProfile` stores the filled profile in turn with the editor's saves (see ../profileWrites).
// Failures go to `fail` already prefixed with "解析并填充失败：".
//
// Utilities: `resolveResumeAddress(file_url)` (against the service origin), `loadFileBytes(address)`,
// `extractPdfText(address)` (first 30 pages), `renderPdfPages(address)` (JPEG data URLs),
// `isPdfResume(resume)`, `resumeStatusText(status)`. pdf.js is loaded on first use.
export { fileExtension, isPdfResume, resolveFileAddress, resumeStatusText } from './address';
export { loadFileBytes } from './load';
export { parseAndFill, parseTextSource, PARSE_FAILURE_PREFIX, OCR_MARKER, type ReplaceProfile } from './parseAndFill';
export { pdfPageImagesFromBytes, pdfTextFromBytes } from './pdf';
export { extractPdfText, renderPdfPages, resolveResumeAddress } from './resumeFile';
export { ResumeFilesPanel, RESUME_FILE_ACCEPT, type ResumeFilesPanelProps } from './ResumeFilesPanel';
export { ResumePreviewDialog, type ResumePreviewDialogProps } from './ResumePreviewDialog';
export { checkResumeFile, MAX_RESUME_BYTES, type UploadCheck } from './uploadCheck';
export { uploadResume } from './upload';
