// The online resume editor: the structured profile, saved automatically and on demand.
import { useState } from 'react';
import { LoaderCircle, Sparkles } from 'lucide-react';
import { SectionHeader } from '../../shell/widgets';
import { failureText } from '../../service';
import type { CustomField, ProfileEntry, RecordId, ResumeProfile, ResumeRecord } from '../../../contract/records';
import { ENTRY_SECTIONS, profileCompleteness, readProfile, type EntrySectionKey } from '../../service/profile';
import type { ProfileWrites } from '../profileWrites';
import { FILL_FAILURE_PREFIX, NO_RESUME, fillText, smartFill } from './aiFill';
import { BasicInfoPanel } from './BasicInfoPanel';
import { EntryListPanel } from './EntryListPanel';
import { EditorPanel } from './EditorPanel';
import { HonorsPanel } from './HonorsPanel';
import { IntentionPanel } from './IntentionPanel';
import { mergeSmartFill } from './merge';
import { TextEditor } from './TextEditor';
import { useProfileSaving } from './useProfileSaving';

export interface ResumeEditorProps {
  resume: ResumeRecord | null;
  userMobile: string;
  /** The page's one road for profile writes, shared with parse-and-fill. */
  writes: ProfileWrites;
  reload: () => Promise<void>;
  fail: (message: string) => void;
  /** Called when the first save of an editor without a resume has created one. */
  onCreated: (id: RecordId) => void;
}

export function ResumeEditor({ resume, userMobile, writes, reload, fail, onCreated }: ResumeEditorProps) {
  const [profile, setProfile] = useState<ResumeProfile>(() => readProfile(resume?.parsed_data, userMobile));
  const [filling, setFilling] = useState(false);
  const { status, setStatus, manualSaving, saveNow } = useProfileSaving({
    resumeId: resume?.id ?? null,
    profile,
    writes,
    reload,
    fail,
    onCreated,
  });
  const completeness = profileCompleteness(profile);

  const change = (fields: Partial<ResumeProfile>) => setProfile((current) => ({ ...current, ...fields }));
  const changeEntries = (key: EntrySectionKey) => (update: (entries: ProfileEntry[]) => ProfileEntry[]) =>
    setProfile((current) => ({ ...current, [key]: update(current[key]) }));
  const changeCustomFields = (update: (fields: CustomField[]) => CustomField[]) =>
    setProfile((current) => ({ ...current, custom_fields: update(current.custom_fields) }));

  const fill = async () => {
    if (!resume) {
      fail(NO_RESUME);
      return;
    }
    setFilling(true);
    try {
      const answer = await smartFill(await fillText(resume));
      setProfile((current) => mergeSmartFill(current, answer));
      setStatus('AI 填充完成，正在自动保存…');
    } catch (error) {
      fail(`${FILL_FAILURE_PREFIX}${failureText(error)}`);
    } finally {
      setFilling(false);
    }
  };

  const busy = filling || manualSaving;

  return (
    <div className="resume-editor">
      <SectionHeader
        title="在线编辑简历"
        subtitle={<span data-testid="resume-save-status">{status}</span>}
        action={
          <div className="resume-editor-actions">
            <div className="resume-completeness" aria-label={`完成度 ${completeness}%`}>
              <span>完成度 {completeness}%</span>
              <span className="resume-completeness-bar">
                <span style={{ width: `${completeness}%` }} />
              </span>
            </div>
            <button type="button" className="btn btn-secondary" disabled={busy} onClick={() => void fill()}>
              <Sparkles size={15} aria-hidden="true" />
              {filling ? '识别中…' : '从已上传简历 AI 填充'}
            </button>
            <button type="button" className="btn btn-primary" disabled={busy} onClick={() => void saveNow()}>
              {manualSaving ? <><LoaderCircle size={15} className="spin" aria-hidden="true" />保存中…</> : '保存'}
            </button>
          </div>
        }
      />
      <div className="resume-editor-panels">
        <BasicInfoPanel profile={profile} onChange={change} onCustomFields={changeCustomFields} fail={fail} />
        <IntentionPanel profile={profile} onChange={change} />
        {ENTRY_SECTIONS.map((section) => (
          <EntryListPanel
            key={section.key}
            section={section}
            entries={profile[section.key]}
            onChange={changeEntries(section.key)}
          />
        ))}
        <HonorsPanel
          honors={profile.honors}
          onChange={(update) => setProfile((current) => ({ ...current, honors: update(current.honors) }))}
        />
        <EditorPanel title="个人总结">
          <TextEditor
            value={profile.summary}
            placeholder="概括个人优势、专业能力、职业方向和代表性成果…"
            onChange={(summary) => change({ summary })}
          />
        </EditorPanel>
      </div>
    </div>
  );
}
