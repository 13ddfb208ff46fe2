import { Component, type ErrorInfo, type ReactNode } from 'react';

interface GuardProps {
  children: ReactNode;
  onBack: () => void;
}

/** Shows a failed page's message instead of a blank area; the layout resets it per page id. */
export class PageErrorGuard extends Component<GuardProps, { error: Error | null }> {
  override state: { error: Error | null } = { error: null };

  static getDerivedStateFromError(error: unknown) {
    return { error: error instanceof Error ? error : new Error(String(error ?? '')) };
  }

  override componentDidCatch(error: unknown, info: ErrorInfo) {
    console.error('Page render failed', error, info.componentStack);
  }

  override render() {
    const { error } = this.state;
    if (!error) return this.props.children;
    return (
      <div className="panel page-error">
        <h2 className="panel-title">页面加载失败</h2>
        <p className="muted">{error.message || '页面加载失败'}</p>
        <button
          type="button"
          className="btn btn-primary"
          onClick={() => {
            this.setState({ error: null });
            this.props.onBack();
          }}
        >
          返回岗位管理
        </button>
      </div>
    );
  }
}
