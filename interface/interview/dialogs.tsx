import { FullBenefitsCentre } from '../shell/benefits';
import { Modal } from '../shell/widgets';
import type { InterviewPartProps } from './mediaKit';
import { QUOTA_DIALOG_TEXT, QUOTA_DIALOG_TITLE } from './quota';

export function EndDialog({ controller, state }: InterviewPartProps) {
  return (
    <Modal title="结束本次模拟面试？" onClose={() => controller.closeEndDialog()} className="interview-end-dialog">
      <div className="interview-end-actions">
        <button type="button" className="btn btn-primary" disabled={state.ending} onClick={() => void controller.finish()}>
          结束并生成复盘
        </button>
        <button type="button" className="btn btn-secondary" onClick={() => controller.closeEndDialog()}>
          继续面试
        </button>
        <button type="button" className="btn btn-danger" disabled={state.ending} onClick={() => void controller.remove()}>
          删除此次面试
        </button>
      </div>
    </Modal>
  );
}

export function QuotaDialog({ controller }: InterviewPartProps) {
  return (
    <Modal title={QUOTA_DIALOG_TITLE} onClose={() => controller.closeQuotaDialog()} className="interview-quota-dialog">
      <p className="interview-quota-text">{QUOTA_DIALOG_TEXT}</p>
      <FullBenefitsCentre />
    </Modal>
  );
}
