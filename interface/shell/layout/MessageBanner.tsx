import { useCallback, useEffect, useState } from 'react';
import { RefreshCw, X } from 'lucide-react';

export const BANNER_MS = 3000;

/** Banner text that empties itself 3 s after each new text; a newer text restarts the time. */
export function useBanner(): [string, (text: string) => void] {
  const [banner, setBanner] = useState<{ text: string }>({ text: '' });
  useEffect(() => {
    if (!banner.text) return undefined;
    const timer = window.setTimeout(() => setBanner({ text: '' }), BANNER_MS);
    return () => window.clearTimeout(timer);
  }, [banner]);
  const show = useCallback((text: string) => setBanner({ text }), []);
  return [banner.text, show];
}

export function MessageBanner({ text, onReload, onClose }: { text: string; onReload: () => void; onClose: () => void }) {
  if (!text) return null;
  return (
    <div className="message-banner" role="alert">
      <span className="message-banner-text">{text}</span>
      <button type="button" className="message-banner-reload" onClick={onReload}>
        <RefreshCw size={13} aria-hidden="true" />
        重新加载
      </button>
      <button type="button" className="message-banner-close" aria-label="关闭" onClick={onClose}>
        <X size={14} />
      </button>
    </div>
  );
}
