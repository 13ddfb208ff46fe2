import { LogOut, Settings } from 'lucide-react';
import logo from '../../assets/logo-notext.png';
import { PAGES, SIDEBAR_PAGES } from '../pageTable';
import type { PageId } from '../pageTypes';

interface SidebarProps {
  current: PageId;
  collapsed: boolean;
  onGo: (page: PageId) => void;
  onSignOut: () => void;
}

export function Sidebar({ current, collapsed, onGo, onSignOut }: SidebarProps) {
  return (
    <aside className={collapsed ? 'sidebar collapsed' : 'sidebar'}>
      <div className="sidebar-drag-strip" data-drag-region="true" />
      <div className="sidebar-brand">
        <img src={logo} alt="知行岛" className="sidebar-logo" />
        <div className="sidebar-brand-text">
          <strong>知行岛</strong>
          <span>AI 求职陪练平台</span>
        </div>
      </div>
      <nav className="sidebar-nav" aria-label="主导航">
        {SIDEBAR_PAGES.map((id) => {
          const { label, icon: Icon } = PAGES[id];
          return (
            <button
              key={id}
              type="button"
              className={id === current ? 'sidebar-entry active' : 'sidebar-entry'}
              title={label}
              aria-label={label}
              aria-current={id === current ? 'page' : undefined}
              onClick={() => onGo(id)}
            >
              <Icon size={18} aria-hidden="true" />
              <span className="sidebar-label">{label}</span>
            </button>
          );
        })}
      </nav>
      <div className="sidebar-foot">
        <button
          type="button"
          className={current === 'profile' ? 'sidebar-entry active' : 'sidebar-entry'}
          title="设置"
          aria-label="设置"
          onClick={() => onGo('profile')}
        >
          <Settings size={18} aria-hidden="true" />
          <span className="sidebar-label">设置</span>
        </button>
        <button type="button" className="sidebar-entry" title="退出登录" aria-label="退出登录" onClick={onSignOut}>
          <LogOut size={18} aria-hidden="true" />
          <span className="sidebar-label">退出登录</span>
        </button>
      </div>
    </aside>
  );
}
