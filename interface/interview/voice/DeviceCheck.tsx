import { useEffect, useRef } from 'react';
import { Camera, ShieldCheck } from 'lucide-react';
import { Modal } from '../../shell/widgets';
import type { InterviewPartProps } from '../mediaKit';
import { checkDevices } from './drive';
import { browserMedia } from './mediaDevices';
import { StreamPicture } from './StreamPicture';
import './voice.css';

function checkLabel(devicesReady: boolean, busy: boolean, video: boolean): string {
  if (devicesReady) return '✓  设备检测通过';
  if (busy) return '正在检测…';
  return video ? '检测摄像头与声音' : '检测麦克风与扬声器';
}

/** The setup view's device check of the spoken forms. */
export function DeviceCheck({ controller, state, fail }: InterviewPartProps) {
  const shown = useRef(false);
  useEffect(() => {
    shown.current = true;
    return () => {
      shown.current = false;
    };
  }, []);

  const video = state.mode === 'video';
  const run = () => void checkDevices(video ? 'video' : 'voice', { controller, fail, platform: browserMedia }, () => shown.current);

  return (
    <div className="interview-devices">
      <p className="interview-devices-hint muted">
        {video ? '检测摄像头、麦克风与扬声器；检测期间请持续说一句话。' : '检测麦克风与扬声器；检测期间请持续说一句话。'}
      </p>
      {video && state.devicesReady ? (
        <figure className="voice-preview">
          <StreamPicture stream={state.cameraStream} className="voice-preview-picture" />
          <figcaption>摄像头预览</figcaption>
        </figure>
      ) : null}
      <button
        type="button"
        className={state.devicesReady ? 'btn btn-secondary voice-check voice-check-passed' : 'btn btn-secondary voice-check'}
        data-passed={state.devicesReady || undefined}
        disabled={state.busy}
        onClick={run}
      >
        {state.devicesReady ? null : <ShieldCheck size={16} aria-hidden="true" />}
        <span className="voice-check-label">{checkLabel(state.devicesReady, state.busy, video)}</span>
      </button>
      {state.deviceProblem ? (
        <Modal title="需要设备权限" onClose={() => controller.setDeviceProblem('')} className="voice-permission-dialog">
          <div className="voice-permission">
            <span className="voice-permission-icon" aria-hidden="true">
              <Camera size={26} />
            </span>
            <p>{state.deviceProblem}</p>
            <button
              type="button"
              className="btn btn-primary"
              disabled={state.busy}
              onClick={() => {
                controller.setDeviceProblem('');
                run();
              }}
            >
              重新申请并检测
            </button>
          </div>
        </Modal>
      ) : null}
    </div>
  );
}
