import { Modal } from '../../shell/widgets';
import type { PreferenceName } from '../../service';

export type PreferenceStates = Record<PreferenceName, boolean>;

const ROWS: Array<{ name: PreferenceName; title: string; text: string }> = [
  { name: 'notifications', title: '接收应用内通知', text: '显示管理员发布的通知和未读提醒' },
  { name: 'haptics', title: '操作振动反馈', text: '在支持振动的设备上提供操作反馈' },
  { name: 'autoVoice', title: '自动播放面试官语音', text: 'AI 回复完成后自动播放后台生成的 TTS' },
];

export interface PreferencesDialogProps {
  states: PreferenceStates;
  onSwitch: (name: PreferenceName, on: boolean) => void;
  onClose: () => void;
}

export function PreferencesDialog({ states, onSwitch, onClose }: PreferencesDialogProps) {
  return (
    <Modal title="使用偏好" onClose={onClose} className="settings-small-dialog">
      <ul className="settings-preferences">
        {ROWS.map((row) => (
          <li key={row.name} className="settings-preference">
            <div className="settings-preference-text">
              <div className="settings-preference-title">{row.title}</div>
              <div className="muted">{row.text}</div>
            </div>
            <button
              type="button"
              role="switch"
              aria-checked={states[row.name]}
              aria-label={row.title}
              className={states[row.name] ? 'settings-switch settings-switch-on' : 'settings-switch'}
              onClick={() => onSwitch(row.name, !states[row.name])}
            >
              <span className="settings-switch-knob" />
            </button>
          </li>
        ))}
      </ul>
    </Modal>
  );
}
