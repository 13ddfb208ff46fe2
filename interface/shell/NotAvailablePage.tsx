import { Construction } from 'lucide-react';
import { EmptyState } from './widgets';

/** Stands in for a page whose feature has not been released yet. */
export function NotAvailablePage() {
  return (
    <div className="panel">
      <EmptyState icon={<Construction size={26} />} title="该页面尚未开放" text="这一功能还在建设中，开放后会显示在这里。" />
    </div>
  );
}
