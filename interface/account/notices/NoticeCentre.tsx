import { useRef, useState } from 'react';
import { Bell, ChevronRight, Trash2, X } from 'lucide-react';
import { api, failureText } from '../../service';
import type { NoticeRecord } from '../../../contract/records/account';
import { showMessage } from '../../platform';
import { EmptyState, formatDateTime } from '../../shell/widgets';
import './notices.css';

interface NoticeCentreProps {
  notices: NoticeRecord[];
  onClose: () => void;
  reload: () => Promise<void>;
}

const stampOf = (notice: NoticeRecord) => formatDateTime(notice.publish_at || notice.create_datetime);

export function unreadCount(notices: NoticeRecord[]): number {
  return notices.filter((notice) => notice.is_read === false).length;
}

export function NoticeCentre({ notices, onClose, reload }: NoticeCentreProps) {
  const [shown, setShown] = useState<NoticeRecord | null>(null);
  const [deleting, setDeleting] = useState(false);
  // While one notice's detail loads, presses on rows are ignored: a second answer would replace the first.
  const opening = useRef(false);

  async function open(notice: NoticeRecord) {
    if (opening.current) return;
    opening.current = true;
    try {
      const detail = await api('GET notices/:id/', { params: { id: notice.id } });
      setShown(detail && typeof detail === 'object' ? detail : notice);
    } catch (failure) {
      await showMessage(failureText(failure));
      return;
    } finally {
      opening.current = false;
    }
    await reload();
  }

  async function remove(notice: NoticeRecord) {
    setDeleting(true);
    try {
      await api('DELETE notices/:id/', { params: { id: notice.id } });
    } catch (failure) {
      setDeleting(false);
      await showMessage(failureText(failure));
      return;
    }
    setDeleting(false);
    setShown(null);
    await reload();
  }

  return (
    <aside className="notice-centre" aria-label="通知中心">
      <header className="notice-centre-head">
        <div>
          <h2>通知中心</h2>
          <span className="muted">{`${unreadCount(notices)} 条未读`}</span>
        </div>
        <button type="button" className="icon-button" aria-label="关闭" onClick={onClose}>
          <X size={18} />
        </button>
      </header>
      <div className="notice-centre-body">
        {shown ? (
          <article className="notice-detail">
            <button type="button" className="notice-back" onClick={() => setShown(null)}>
              ← 返回通知列表
            </button>
            {shown.notice_type ? <div className="notice-type">{shown.notice_type}</div> : null}
            <h3 className="notice-detail-title">{shown.title}</h3>
            <div className="muted notice-detail-time">{stampOf(shown)}</div>
            <div className="notice-detail-content">{shown.content}</div>
            <button type="button" className="btn btn-danger" disabled={deleting} onClick={() => remove(shown)}>
              <Trash2 size={15} aria-hidden="true" />
              {deleting ? '正在删除…' : '删除通知'}
            </button>
          </article>
        ) : notices.length === 0 ? (
          <EmptyState icon={<Bell size={26} />} title="暂无通知" text="管理员通知会显示在这里" />
        ) : (
          <ul className="notice-list">
            {notices.map((notice) => (
              <li key={String(notice.id)}>
                <button type="button" className="notice-row" onClick={() => open(notice)}>
                  <span className={notice.is_read === false ? 'notice-row-dot unread' : 'notice-row-dot'} aria-hidden="true" />
                  <span className="notice-row-text">
                    <strong>{notice.title}</strong>
                    <span className="notice-row-content">{notice.content}</span>
                    <small className="muted">{stampOf(notice)}</small>
                  </span>
                  <ChevronRight size={16} aria-hidden="true" className="notice-row-chevron" />
                </button>
              </li>
            ))}
          </ul>
        )}
      </div>
    </aside>
  );
}
