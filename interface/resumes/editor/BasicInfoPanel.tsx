// Basic information: avatar, contact fields, and the user's own custom fields.
import { useRef } from 'react';
import { Plus, Upload } from 'lucide-react';
import type { CustomField, ResumeProfile } from '../../../contract/records/resumes';
import { failureText } from '../../service';
import {
  GENDER_OPTIONS, GENDER_PLACEHOLDER, WORK_YEARS_OPTIONS, WORK_YEARS_PLACEHOLDER, newId,
} from '../../service/profile';
import { avatarDataUrl } from './avatar';
import { DateField, SelectField, TextField } from '../../shell/widgets';
import { EditorPanel } from './EditorPanel';

interface BasicInfoPanelProps {
  profile: ResumeProfile;
  onChange: (fields: Partial<ResumeProfile>) => void;
  onCustomFields: (update: (fields: CustomField[]) => CustomField[]) => void;
  fail: (message: string) => void;
}

export function BasicInfoPanel({ profile, onChange, onCustomFields, fail }: BasicInfoPanelProps) {
  const picker = useRef<HTMLInputElement>(null);

  const pickAvatar = async (file: File | undefined) => {
    if (!file) return;
    try {
      onChange({ avatar: await avatarDataUrl(file) });
    } catch (error) {
      fail(failureText(error));
    } finally {
      if (picker.current) picker.current.value = '';
    }
  };

  const editField = (id: string, fields: Partial<CustomField>) =>
    onCustomFields((list) => list.map((field) => (field.id === id ? { ...field, ...fields } : field)));

  return (
    <EditorPanel title="基础信息" subtitle="所有单行字段均有长度限制">
      <div className="resume-basic">
        <button type="button" className="resume-avatar" onClick={() => picker.current?.click()}>
          {profile.avatar ? (
            <img src={profile.avatar} alt="简历头像" />
          ) : (
            <span className="resume-avatar-empty"><Upload size={20} aria-hidden="true" />上传头像</span>
          )}
        </button>
        <input
          ref={picker}
          type="file"
          accept="image/png,image/jpeg"
          hidden
          data-testid="avatar-input"
          onChange={(event) => void pickAvatar(event.target.files?.[0])}
        />
        <div className="resume-grid">
          <TextField label="姓名" value={profile.name} maxLength={20} onChange={(name) => onChange({ name })} />
          <TextField label="联系电话" value={profile.mobile} maxLength={20} onChange={(mobile) => onChange({ mobile })} />
          <TextField label="电子邮箱" value={profile.email} maxLength={60} onChange={(email) => onChange({ email })} />
          <SelectField label="性别" value={profile.gender} options={GENDER_OPTIONS} placeholder={GENDER_PLACEHOLDER} onChange={(gender) => onChange({ gender })} />
          <DateField label="出生年月" value={profile.birthdate} onChange={(birthdate) => onChange({ birthdate })} />
          <SelectField label="工作年限" value={profile.work_years} options={WORK_YEARS_OPTIONS} placeholder={WORK_YEARS_PLACEHOLDER} onChange={(work_years) => onChange({ work_years })} />
        </div>
      </div>
      {profile.custom_fields.length > 0 && (
        <div className="resume-custom-fields">
          {profile.custom_fields.map((field) => (
            <div className="resume-custom-field" key={field.id}>
              <input
                className="input"
                aria-label="自定义标题"
                placeholder="自定义标题"
                maxLength={20}
                value={field.title}
                onChange={(event) => editField(field.id, { title: event.target.value })}
              />
              <input
                className="input"
                aria-label="自定义内容"
                placeholder="请输入内容"
                maxLength={100}
                value={field.value}
                onChange={(event) => editField(field.id, { value: event.target.value })}
              />
              <button
                type="button"
                className="btn btn-danger"
                onClick={() => onCustomFields((list) => list.filter((candidate) => candidate.id !== field.id))}
              >
                删除
              </button>
            </div>
          ))}
        </div>
      )}
      <button
        type="button"
        className="btn btn-secondary resume-add-custom"
        onClick={() => onCustomFields((list) => [...list, { id: newId(), title: '', value: '' }])}
      >
        <Plus size={15} aria-hidden="true" />添加自定义字段
      </button>
    </EditorPanel>
  );
}
