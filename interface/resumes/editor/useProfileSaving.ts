// Autosave 800 ms after the last change, manual save, one save at a time (newest content last),
// and a pending change saved when the editor goes away. Saves go through the page's profile
// writes, so none lands over a profile that parse-and-fill stored after this editor opened.
import { useCallback, useEffect, useRef, useState } from 'react';
import { api, failureText } from '../../service';
import type { RecordId, ResumeProfile } from '../../../contract/records';
import { isObject } from '../../service/profile';
import type { ProfileWrites } from '../profileWrites';
import { createSerialSaver } from './serialSaver';

export const AUTOSAVE_DELAY_MS = 800;
export const INITIAL_STATUS = '所有内容实时保存';

type SaveKind = 'auto' | 'manual';

function clock(now = new Date()): string {
  return `${String(now.getHours()).padStart(2, '0')}:${String(now.getMinutes()).padStart(2, '0')}`;
}

interface SavingOptions {
  resumeId: RecordId | null;
  profile: ResumeProfile;
  writes: ProfileWrites;
  reload: () => Promise<void>;
  fail: (message: string) => void;
  /** The resume that this editor's first save created. */
  onCreated: (id: RecordId) => void;
}

export function useProfileSaving({ resumeId, profile, writes, reload, fail, onCreated }: SavingOptions) {
  const [status, setStatus] = useState(INITIAL_STATUS);
  const [manualSaving, setManualSaving] = useState(false);
  const target = useRef(resumeId);
  const latest = useRef(profile);
  const observed = useRef(profile);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const callbacks = useRef({ reload, fail, onCreated });
  callbacks.current = { reload, fail, onCreated };
  latest.current = profile;

  const [saver] = useState(() => {
    const openedAt = writes.version();
    const write = async (value: ResumeProfile) => {
      const id = target.current;
      if (id !== null) {
        await api('POST resumes/:id/update-profile/', { params: { id }, body: { parsed_data: value } });
        return;
      }
      const created = await api('POST resumes/create-online/', { body: { parsed_data: value } });
      // Later saves of this editor go to the created resume instead of creating another one.
      if (isObject(created) && created.id !== undefined && created.id !== null) {
        target.current = created.id as RecordId;
        callbacks.current.onCreated(target.current);
      }
    };
    return createSerialSaver<ResumeProfile, boolean>(async (value) => {
      const sent = await writes.save(openedAt, () => write(value));
      if (sent) await callbacks.current.reload();
      return sent;
    });
  });

  // Stable, so the clean-up below runs once, as the editor goes away.
  const save = useCallback(
    (kind: SaveKind, value: ResumeProfile) => {
      if (kind === 'manual') setManualSaving(true);
      setStatus(kind === 'manual' ? '正在手动保存…' : '正在保存…');
      return saver
        .save(value)
        .then(
          (sent) => {
            if (sent) setStatus(`${kind === 'manual' ? '手动保存成功' : '已自动保存'} ${clock()}`);
          },
          (error: unknown) => {
            setStatus('保存失败');
            callbacks.current.fail(failureText(error));
          },
        )
        .finally(() => {
          if (kind === 'manual') setManualSaving(false);
        });
    },
    [saver],
  );

  useEffect(() => {
    // Compared by identity, so the first observation (and a repeated mount) saves nothing.
    if (observed.current === profile) return;
    observed.current = profile;
    if (timer.current !== null) clearTimeout(timer.current);
    timer.current = setTimeout(() => {
      timer.current = null;
      void save('auto', latest.current);
    }, AUTOSAVE_DELAY_MS);
  });

  useEffect(
    () => () => {
      if (timer.current === null) return;
      clearTimeout(timer.current);
      timer.current = null;
      void save('auto', latest.current);
    },
    [save],
  );

  return {
    status,
    setStatus,
    manualSaving,
    saveNow: () => {
      // The manual save sends the newest content, so an autosave still waiting would only repeat it
      // and replace the manual save's status.
      if (timer.current !== null) clearTimeout(timer.current);
      timer.current = null;
      return save('manual', latest.current);
    },
  };
}
