// One entry list of the resume (education, work, internship or projects).
import { Plus } from 'lucide-react';
import type { ProfileEntry } from '../../../contract/records/resumes';
import { blankEntry, type EntrySection } from '../../service/profile';
import { DateField, TextField } from '../../shell/widgets';
import { EditorPanel } from './EditorPanel';
import { TextEditor } from './TextEditor';

interface EntryListPanelProps {
  section: EntrySection;
  entries: ProfileEntry[];
  onChange: (update: (entries: ProfileEntry[]) => ProfileEntry[]) => void;
}

export function EntryListPanel({ section, entries, onChange }: EntryListPanelProps) {
  const { title, labels } = section;
  const edit = (id: string, fields: Partial<ProfileEntry>) =>
    onChange((list) => list.map((entry) => (entry.id === id ? { ...entry, ...fields } : entry)));

  return (
    <EditorPanel
      title={title}
      subtitle={`可添加多段${title}`}
      action={
        <button type="button" className="btn btn-secondary" onClick={() => onChange((list) => [...list, blankEntry()])}>
          <Plus size={15} aria-hidden="true" />新增{title}
        </button>
      }
    >
      <div className="resume-entries">
        {entries.map((entry, index) => (
          <div className="resume-entry" key={entry.id} data-entry-section={section.key}>
            <div className="resume-entry-head">
              <strong>{title} {index + 1}</strong>
              {entries.length > 1 && (
                <button
                  type="button"
                  className="resume-link-button"
                  onClick={() => onChange((list) => list.filter((candidate) => candidate.id !== entry.id))}
                >
                  删除
                </button>
              )}
            </div>
            <div className="resume-grid">
              <TextField label={labels.name} value={entry.name} maxLength={50} onChange={(name) => edit(entry.id, { name })} />
              <TextField label={labels.secondary} value={entry.secondary} maxLength={50} onChange={(secondary) => edit(entry.id, { secondary })} />
              <TextField label={labels.role} value={entry.role} maxLength={40} onChange={(role) => edit(entry.id, { role })} />
              <DateField label="开始时间" value={entry.start_date} onChange={(start_date) => edit(entry.id, { start_date })} />
              <DateField label="结束时间" value={entry.end_date} onChange={(end_date) => edit(entry.id, { end_date })} />
            </div>
            <TextEditor
              label="详细内容"
              value={entry.content}
              placeholder={`填写${title}中的职责、成果和量化表现…`}
              onChange={(content) => edit(entry.id, { content })}
            />
          </div>
        ))}
      </div>
    </EditorPanel>
  );
}
