// Job intention: wanted position, city, salary and availability.
import type { ResumeProfile } from '../../../contract/records/resumes';
import { AVAILABILITY_OPTIONS, AVAILABILITY_PLACEHOLDER } from '../../service/profile';
import { SelectField, TextField } from '../../shell/widgets';
import { EditorPanel } from './EditorPanel';

interface IntentionPanelProps {
  profile: ResumeProfile;
  onChange: (fields: Partial<ResumeProfile>) => void;
}

export function IntentionPanel({ profile, onChange }: IntentionPanelProps) {
  return (
    <EditorPanel title="求职意向">
      <div className="resume-grid">
        <TextField label="求职岗位" value={profile.target_title} maxLength={40} onChange={(target_title) => onChange({ target_title })} />
        <TextField label="意向城市" value={profile.intended_city} maxLength={30} onChange={(intended_city) => onChange({ intended_city })} />
        <TextField label="期望薪资" value={profile.expected_salary} maxLength={30} onChange={(expected_salary) => onChange({ expected_salary })} />
        <SelectField
          label="入职时间"
          value={profile.available_date}
          options={AVAILABILITY_OPTIONS}
          placeholder={AVAILABILITY_PLACEHOLDER}
          onChange={(available_date) => onChange({ available_date })}
        />
      </div>
    </EditorPanel>
  );
}
