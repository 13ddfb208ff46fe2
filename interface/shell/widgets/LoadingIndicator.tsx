import { RefreshCw } from 'lucide-react';

export function LoadingIndicator() {
  return (
    <div className="loading-indicator" role="status">
      <RefreshCw className="spin" size={18} aria-hidden="true" />
      <span>正在加载真实数据…</span>
    </div>
  );
}
