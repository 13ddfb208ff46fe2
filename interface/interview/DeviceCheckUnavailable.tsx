import { ShieldCheck } from 'lucide-react';
import type { InterviewPartProps } from './media';

/** The spoken forms' check while this build carries no voice modules: shown, but it cannot run. */
export function DeviceCheckUnavailable({ state }: InterviewPartProps) {
  const video = state.mode === 'video';
  return (
    <div className="interview-devices">
      <p className="interview-devices-hint muted">
        {video ? '检测摄像头、麦克风与扬声器；检测期间请持续说一句话。' : '检测麦克风与扬声器；检测期间请持续说一句话。'}
      </p>
      <button type="button" className="btn btn-secondary interview-devices-button" disabled>
        <ShieldCheck size={16} aria-hidden="true" />
        {video ? '检测摄像头与声音' : '检测麦克风与扬声器'}
      </button>
      <p className="interview-devices-unavailable">设备检测暂未开放，请先使用对话面试</p>
    </div>
  );
}
