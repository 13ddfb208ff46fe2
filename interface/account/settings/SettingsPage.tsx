import { useEffect, useState, type ReactNode } from 'react';
import { Bell, BookText, ChevronRight, FileText, Sparkles, Trash2 } from 'lucide-react';
import { askConfirm, showMessage } from '../../platform';
import {
  api,
  AUTH_EXPIRED,
  clearUserData,
  emitAppEvent,
  failureText,
  onAppEvent,
  QUOTA_UPDATED,
  readPreference,
  SessionStore,
  writePreference,
  type PreferenceName,
} from '../../service';
import type { AgreementRecord, QuotaRecord, UserRecord } from '../../../contract/records/account';
import { Modal, SectionHeader } from '../../shell/widgets';
import { FullBenefitsCentre } from '../../shell/benefits';
import { avatarLetter, displayName, feedbackReady, mobileText, profileForm, type ProfileForm } from './forms';
import { GlossaryDialog } from './GlossaryDialog';
import { PreferencesDialog, type PreferenceStates } from './PreferencesDialog';
import { ProfileEditorDialog } from './ProfileEditorDialog';
import './settings.css';

type AgreementId = 'privacy' | 'terms';
type OpenDialog = null | 'profile' | 'preferences' | 'glossary' | 'benefits' | { agreement: AgreementRecord };

export interface SettingsPageProps {
  reload: () => Promise<void>;
}

const readPreferences = (): PreferenceStates => ({
  notifications: readPreference('notifications'),
  haptics: readPreference('haptics'),
  autoVoice: readPreference('autoVoice'),
});

/** Profile, feedback, preferences, agreements, benefits and account deletion. */
export function SettingsPage({ reload }: SettingsPageProps) {
  const [profile, setProfile] = useState<UserRecord>(() => SessionStore.user() ?? {});
  const [form, setForm] = useState<ProfileForm>(() => profileForm(profile));
  const [quota, setQuota] = useState<QuotaRecord | null>(null);
  const [feedback, setFeedback] = useState('');
  const [sending, setSending] = useState(false);
  const [preferences, setPreferences] = useState<PreferenceStates>(readPreferences);
  const [dialog, setDialog] = useState<OpenDialog>(null);
  const member = quota?.member_level === 'pro';

  useEffect(() => {
    let shown = true;
    const refresh = () =>
      void api('GET quota/').then(
        (answer) => shown && setQuota(answer ?? null),
        () => undefined,
      );
    refresh();
    const off = onAppEvent(QUOTA_UPDATED, refresh);
    return () => {
      shown = false;
      off();
    };
  }, []);

  const switchPreference = (name: PreferenceName, on: boolean) => {
    writePreference(name, on);
    setPreferences((states) => ({ ...states, [name]: on }));
  };

  const sendFeedback = async () => {
    if (!feedbackReady(feedback)) {
      await showMessage('请至少输入 5 个字的反馈内容');
      return;
    }
    setSending(true);
    try {
      await api('POST feedbacks/', { body: { category: 'suggestion', content: feedback } });
      setFeedback('');
      await showMessage('反馈已提交，管理员回复将通过通知送达');
      await reload();
    } catch (error) {
      await showMessage(failureText(error));
    } finally {
      setSending(false);
    }
  };

  const openAgreement = async (id: AgreementId) => {
    try {
      const agreement = await api('GET agreements/:id/', { params: { id } });
      const text = (value: unknown) => (typeof value === 'string' ? value : '');
      setDialog({ agreement: { title: text(agreement?.title), content: text(agreement?.content) } });
    } catch (error) {
      await showMessage(failureText(error));
    }
  };

  const deleteAccount = async () => {
    if (!(await askConfirm('注销后账号及相关数据将被删除，确定继续吗？'))) return;
    try {
      await api('POST delete_account/', { body: { confirmation: 'DELETE' } });
    } catch (error) {
      await showMessage(failureText(error));
      return;
    }
    clearUserData('account-deleted');
    SessionStore.clear();
    emitAppEvent(AUTH_EXPIRED);
  };

  return (
    <div className="settings">
      <section className="panel settings-profile">
        <div className="settings-avatar" aria-hidden="true">
          {avatarLetter(profile)}
        </div>
        <div className="settings-name">
          <span>{displayName(profile)}</span>
          {member ? <span className="pro-badge">PRO</span> : null}
        </div>
        <div className="settings-mobile muted">{mobileText(profile)}</div>
        <button type="button" className="btn btn-secondary btn-block" onClick={() => setDialog('profile')}>
          编辑个人资料
        </button>
        <button type="button" className="settings-pro-card" onClick={() => setDialog('benefits')}>
          <span className="settings-pro-icon" aria-hidden="true">
            <Sparkles size={18} />
          </span>
          <span className="settings-pro-text">
            <strong>知行岛 PRO</strong>
            <span>{member ? '会员已开通' : '查看权益与购买时长'}</span>
          </span>
          <ChevronRight size={18} aria-hidden="true" />
        </button>
      </section>

      <section className="panel settings-feedback">
        <SectionHeader title="意见反馈" subtitle="管理员回复会发送到通知中心" />
        <label className="field-label" htmlFor="settings-feedback-text">
          反馈内容
        </label>
        <textarea
          id="settings-feedback-text"
          className="input settings-feedback-text"
          rows={8}
          value={feedback}
          placeholder="请详细描述建议或问题，至少输入 5 个字…"
          onChange={(event) => setFeedback(event.target.value)}
        />
        <div className="settings-feedback-actions">
          <button type="button" className="btn btn-primary" disabled={sending || !feedbackReady(feedback)} onClick={() => void sendFeedback()}>
            {sending ? '提交中…' : '提交反馈'}
          </button>
        </div>
      </section>

      <section className="panel settings-list">
        <SectionHeader title="设置" />
        <SettingsRow icon={<Bell size={18} />} label="使用偏好" onPress={() => setDialog('preferences')} />
        <SettingsRow icon={<BookText size={18} />} label="常用术语" onPress={() => setDialog('glossary')} />
        <SettingsRow icon={<FileText size={18} />} label="隐私政策" onPress={() => void openAgreement('privacy')} />
        <SettingsRow icon={<FileText size={18} />} label="用户协议" onPress={() => void openAgreement('terms')} />
        <SettingsRow icon={<Trash2 size={18} />} label="注销用户" danger onPress={() => void deleteAccount()} />
      </section>

      {dialog === 'profile' ? (
        <ProfileEditorDialog
          mobile={String(profile.mobile ?? '')}
          form={form}
          onChange={setForm}
          onSaved={(changes) => {
            setProfile((shown) => ({ ...shown, ...changes }));
            setDialog(null);
          }}
          onClose={() => setDialog(null)}
        />
      ) : null}
      {dialog === 'preferences' ? (
        <PreferencesDialog states={preferences} onSwitch={switchPreference} onClose={() => setDialog(null)} />
      ) : null}
      {dialog === 'glossary' ? <GlossaryDialog onClose={() => setDialog(null)} /> : null}
      {dialog === 'benefits' ? (
        <Modal title="权益中心" onClose={() => setDialog(null)}>
          <FullBenefitsCentre />
        </Modal>
      ) : null}
      {dialog !== null && typeof dialog === 'object' ? (
        <Modal title={dialog.agreement.title || '协议内容'} onClose={() => setDialog(null)} className="settings-agreement-dialog">
          <div className="settings-agreement-text">{dialog.agreement.content || '暂无内容'}</div>
        </Modal>
      ) : null}
    </div>
  );
}

function SettingsRow({ icon, label, danger = false, onPress }: { icon: ReactNode; label: string; danger?: boolean; onPress: () => void }) {
  return (
    <button type="button" className={danger ? 'settings-row settings-row-danger' : 'settings-row'} onClick={onPress}>
      <span className="settings-row-icon" aria-hidden="true">
        {icon}
      </span>
      <span className="settings-row-label">{label}</span>
      <ChevronRight className="settings-row-chevron" size={18} aria-hidden="true" />
    </button>
  );
}
