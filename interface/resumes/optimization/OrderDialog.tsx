// Ordering a resume optimisation by a human consultant.
import { useState } from 'react';
import { Modal } from '../../shell/widgets';
import { api, failureText } from '../../service';
import type { ResumeOptimizationOrder } from '../../../contract/records/resumes';
import { ORDER_WORK_EXPERIENCE, REQUIREMENT_MAX, SERVICE_TYPES, newOrder, orderProblem } from './rules';

interface OrderDialogProps {
  userMobile: string | undefined;
  fail: (message: string) => void;
  onClose: () => void;
}

export function OrderDialog({ userMobile, fail, onClose }: OrderDialogProps) {
  const [order, setOrder] = useState<ResumeOptimizationOrder>(() => newOrder(userMobile));
  const [submitting, setSubmitting] = useState(false);
  const change = (fields: Partial<ResumeOptimizationOrder>) => setOrder((current) => ({ ...current, ...fields }));

  const submit = async () => {
    const problem = orderProblem(order);
    if (problem) {
      fail(problem);
      return;
    }
    setSubmitting(true);
    try {
      await api('POST resume-optimizations/', { body: order });
      onClose();
      fail('提交成功，专业顾问将尽快联系你');
    } catch (error) {
      fail(failureText(error));
    } finally {
      setSubmitting(false);
    }
  };

  return (
    <Modal title="人工优化简历" onClose={onClose} className="resume-order-dialog">
      <div className="resume-order-intro">
        <strong>专业顾问精细优化</strong>
        <p>结合目标岗位优化简历结构、表达与核心亮点</p>
      </div>
      <div className="resume-order-form">
        <label className="resume-field">
          <span className="field-label">服务类型</span>
          <select className="input" value={order.service_type} onChange={(event) => change({ service_type: event.target.value })}>
            {SERVICE_TYPES.map((type) => (
              <option key={type.value} value={type.value}>{type.label}</option>
            ))}
          </select>
        </label>
        <label className="resume-field">
          <span className="field-label">工作经验</span>
          <select className="input" value={order.work_experience} onChange={(event) => change({ work_experience: event.target.value })}>
            {ORDER_WORK_EXPERIENCE.map((option) => (
              <option key={option} value={option}>{option}</option>
            ))}
          </select>
        </label>
        <label className="resume-field">
          <span className="field-label">联系手机号</span>
          <input
            className="input"
            maxLength={20}
            placeholder="请输入便于联系的手机号"
            value={order.contact_mobile}
            onChange={(event) => change({ contact_mobile: event.target.value })}
          />
        </label>
        <label className="resume-field">
          <span className="field-label">联系微信</span>
          <input
            className="input"
            maxLength={100}
            placeholder="请输入微信号"
            value={order.contact_wechat}
            onChange={(event) => change({ contact_wechat: event.target.value })}
          />
        </label>
        <label className="resume-field resume-order-wide">
          <span className="field-label">优化需求</span>
          <textarea
            className="input"
            rows={6}
            maxLength={REQUIREMENT_MAX}
            placeholder="请描述目标岗位、当前问题和希望重点优化的内容…"
            value={order.requirement}
            onChange={(event) => change({ requirement: event.target.value })}
          />
          <span className="resume-order-counter muted">{order.requirement.length}/{REQUIREMENT_MAX}</span>
        </label>
      </div>
      <div className="resume-order-actions">
        <span className="resume-spacer" />
        <button type="button" className="btn btn-secondary" onClick={onClose}>取消</button>
        <button type="button" className="btn btn-primary" disabled={submitting} onClick={() => void submit()}>
          {submitting ? '正在提交…' : '提交优化需求'}
        </button>
      </div>
    </Modal>
  );
}
