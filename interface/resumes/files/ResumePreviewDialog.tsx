import { useEffect, useState } from 'react';
import { LoadingIndicator, Modal } from '../../shell/widgets';
import { failureText } from '../../service';
import type { ResumeRecord } from '../../../contract/records/resumes';
import { isPdfResume } from './address';
import { renderPdfPages, resolveResumeAddress } from './resumeFile';
import './files.css';

type Pages = { state: 'loading' } | { state: 'ready'; images: string[] } | { state: 'failed'; message: string };

function PdfPages({ address }: { address: string }) {
  const [pages, setPages] = useState<Pages>({ state: 'loading' });

  useEffect(() => {
    let current = true;
    setPages({ state: 'loading' });
    renderPdfPages(address).then(
      (images) => current && setPages({ state: 'ready', images }),
      (error: unknown) => current && setPages({ state: 'failed', message: failureText(error) }),
    );
    return () => {
      current = false;
    };
  }, [address]);

  if (pages.state === 'loading') return <LoadingIndicator />;
  if (pages.state === 'failed') return <p className="resume-preview-error">{pages.message}</p>;
  return (
    <div className="resume-preview-pages">
      {pages.images.map((image, index) => (
        <img key={index} className="resume-preview-page" src={image} alt={`简历第 ${index + 1} 页`} />
      ))}
    </div>
  );
}

function ImagePreview({ address }: { address: string }) {
  const [broken, setBroken] = useState(false);
  useEffect(() => setBroken(false), [address]);
  return (
    <div className="resume-preview-image">
      <img src={address} alt="简历预览" onError={() => setBroken(true)} />
      {broken ? <p className="resume-preview-error">图片加载失败，请检查文件是否仍然存在</p> : null}
    </div>
  );
}

export interface ResumePreviewDialogProps {
  resume: Pick<ResumeRecord, 'name' | 'file_url' | 'file_type'>;
  onClose: () => void;
}

/** Every page of a PDF resume, or the image itself; a late result after closing is dropped. */
export function ResumePreviewDialog({ resume, onClose }: ResumePreviewDialogProps) {
  const address = resolveResumeAddress(resume.file_url ?? '');
  const pdf = isPdfResume(resume);
  return (
    <Modal title={resume.name || '简历预览'} onClose={onClose} className="resume-preview-dialog">
      {pdf ? (
        <PdfPages key={`${resume.name ?? ''}\u0000${resume.file_type ?? ''}`} address={address} />
      ) : (
        <ImagePreview address={address} />
      )}
    </Modal>
  );
}
