import { useState } from 'react';
import { showMessage } from '../../platform';
import { api, failureText, SessionStore } from '../../service';
import type { UserRecord } from '../../../contract/records/account';
import { Modal } from '../../shell/widgets';
import { profileBody, profileSavable, type ProfileForm } from './forms';

export interface ProfileEditorDialogProps {
  mobile: string;
  form: ProfileForm;
  onChange: (form: ProfileForm) => void;
  onSaved: (user: UserRecord) => void;
  onClose: () => void;
}

const GENDERS: Array<[string, string]> = [
  ['0', '保密'],
  ['1', '男'],
  ['2', '女'],
];

/** The form lives in the page, so it keeps what was typed after a save. */
export function ProfileEditorDialog({ mobile, form, onChange, onSaved, onClose }: ProfileEditorDialogProps) {
  const [saving, setSaving] = useState(false);
  const set = (field: keyof ProfileForm) => (event: { target: { value: string } }) => onChange({ ...form, [field]: event.target.value });

  const save = async () => {
    setSaving(true);
    try {
      const answer = await api('POST update_wxuser_info/', { body: profileBody(form) });
      const changes = answer !== null && typeof answer === 'object' ? answer : {};
      SessionStore.updateUser(changes);
      onSaved(changes);
    } catch (error) {
      await showMessage(failureText(error));
    } finally {
      setSaving(false);
    }
  };

  return (
    <Modal title="编辑个人资料" onClose={onClose} className="settings-profile-dialog">
      <form
        className="settings-profile-form"
        onSubmit={(event) => {
          event.preventDefault();
          void save();
        }}
      >
        <label className="settings-field">
          <span className="field-label">手机号</span>
          <input className="input" value={mobile} readOnly disabled />
        </label>
        <label className="settings-field">
          <span className="field-label">昵称</span>
          <input className="input" value={form.nickname} placeholder="请输入昵称" onChange={set('nickname')} />
        </label>
        <label className="settings-field">
          <span className="field-label">性别</span>
          <select className="input" value={form.gender} onChange={set('gender')}>
            {GENDERS.map(([value, label]) => (
              <option key={value} value={value}>
                {label}
              </option>
            ))}
          </select>
        </label>
        <label className="settings-field">
          <span className="field-label">邮箱</span>
          <input className="input" type="text" inputMode="email" value={form.email} placeholder="请输入邮箱" onChange={set('email')} />
        </label>
        <label className="settings-field">
          <span className="field-label">省份</span>
          <input className="input" value={form.province} placeholder="所在省份" onChange={set('province')} />
        </label>
        <label className="settings-field">
          <span className="field-label">城市</span>
          <input className="input" value={form.city} placeholder="所在城市" onChange={set('city')} />
        </label>
        <div className="settings-profile-actions">
          <button type="submit" className="btn btn-primary" disabled={saving || !profileSavable(form)}>
            {saving ? '保存中…' : '保存个人资料'}
          </button>
        </div>
      </form>
    </Modal>
  );
}
