import { useEffect, useId, useRef, type ReactNode } from 'react';
import { createPortal } from 'react-dom';
import { X } from 'lucide-react';

export interface ModalProps {
  title: ReactNode;
  children: ReactNode;
  onClose: () => void;
  /** Extra class on the dialog, e.g. for another width. */
  className?: string;
  /** A failure of the dialog's own action, shown inside it: the page's banner lies under the mask. */
  error?: string;
}

export function Modal({ title, children, onClose, className, error }: ModalProps) {
  const titleId = useId();
  const errorLine = useRef<HTMLParagraphElement>(null);
  // A long dialog may be scrolled anywhere: bring a failure into view when it appears.
  useEffect(() => {
    if (error) errorLine.current?.scrollIntoView?.({ block: 'nearest' });
  }, [error]);
  return createPortal(
    <div
      className="modal-mask"
      onMouseDown={(event) => {
        if (event.target === event.currentTarget) onClose();
      }}
    >
      <div
        className={className ? `modal-dialog ${className}` : 'modal-dialog'}
        role="dialog"
        aria-modal="true"
        aria-labelledby={titleId}
        onMouseDown={(event) => event.stopPropagation()}
      >
        <div className="modal-head">
          <h2 className="modal-title" id={titleId}>{title}</h2>
          <button type="button" className="icon-button" aria-label="关闭" onClick={onClose}>
            <X size={18} />
          </button>
        </div>
        <div className="modal-body">{children}</div>
        {error ? (
          <p ref={errorLine} className="error-line modal-error" role="alert">
            {error}
          </p>
        ) : null}
      </div>
    </div>,
    document.body,
  );
}
