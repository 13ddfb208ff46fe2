import { useEffect, useState, type FormEvent, type MouseEvent } from 'react';
import { phoneLogin, sendSmsCode, failureText } from '../../service';
import { isHosted, startWindowDrag } from '../../platform';
import logo from '../../assets/logo-notext.png';
import './login.css';

export const digitsOnly = (text: string, max: number) => text.replace(/\D/g, '').slice(0, max);

const NO_DRAG = 'button, input, textarea, a, select, [data-no-window-drag]';

/** The login strip moves the window itself as well, except for presses on controls. */
export function pressStartsDrag(event: Pick<MouseEvent, 'button' | 'target'>): boolean {
  if (event.button !== 0) return false;
  const target = event.target;
  return !(target instanceof Element && target.closest(NO_DRAG));
}

export function LoginWindow({ onDone }: { onDone: () => void }) {
  const [mobile, setMobile] = useState('');
  const [code, setCode] = useState('');
  const [agreed, setAgreed] = useState(false);
  const [countdown, setCountdown] = useState(0);
  const [signingIn, setSigningIn] = useState(false);
  const [sendingCode, setSendingCode] = useState(false);
  const [error, setError] = useState('');

  useEffect(() => {
    if (countdown <= 0) return undefined;
    const timer = window.setTimeout(() => setCountdown((n) => Math.max(0, n - 1)), 1000);
    return () => window.clearTimeout(timer);
  }, [countdown]);

  const mobileReady = mobile.length === 11;
  const canSignIn = !signingIn && mobileReady && code.length === 6;

  async function requestCode() {
    setSendingCode(true);
    setError('');
    try {
      await sendSmsCode(mobile);
      setCountdown(60);
    } catch (failure) {
      setError(failureText(failure));
    } finally {
      setSendingCode(false);
    }
  }

  async function signIn(event: FormEvent) {
    event.preventDefault();
    if (!canSignIn) return;
    if (!agreed) {
      setError('请先勾选同意用户协议和隐私政策');
      return;
    }
    setSigningIn(true);
    setError('');
    try {
      await phoneLogin(mobile, code);
      onDone();
    } catch (failure) {
      setError(failureText(failure));
    } finally {
      setSigningIn(false);
    }
  }

  function pressStrip(event: MouseEvent<HTMLDivElement>) {
    if (isHosted() && pressStartsDrag(event)) startWindowDrag().catch(() => undefined);
  }

  return (
    <div className="login-window">
      <div className="login-drag-strip" data-drag-region="true" onMouseDown={pressStrip} />
      <form className="login-card" onSubmit={signIn} noValidate>
        <div className="login-brand">
          <img className="login-logo" src={logo} alt="知行岛" />
          <div>
            <h1 className="login-title">知行岛</h1>
            <p className="login-slogan">从岗位分析到模拟面试，陪你轻松拿下心仪 offer</p>
          </div>
        </div>
        <div className="login-features">
          <span>AI 岗位与简历分析</span>
          <span>沉浸式模拟面试</span>
          <span>个性化面试预测</span>
        </div>
        <label className="login-field">
          <span className="field-label">手机号</span>
          <input
            className="input"
            inputMode="numeric"
            autoComplete="tel"
            placeholder="请输入手机号"
            value={mobile}
            onChange={(e) => setMobile(digitsOnly(e.target.value, 11))}
          />
        </label>
        <label className="login-field">
          <span className="field-label">验证码</span>
          <span className="login-code-row">
            <input
              className="input"
              inputMode="numeric"
              autoComplete="one-time-code"
              placeholder="6 位验证码"
              value={code}
              onChange={(e) => setCode(digitsOnly(e.target.value, 6))}
            />
            <button
              type="button"
              className="btn btn-secondary login-code-button"
              disabled={sendingCode || countdown > 0 || !mobileReady}
              onClick={requestCode}
            >
              {countdown > 0 ? `${countdown} 秒后重试` : '获取验证码'}
            </button>
          </span>
        </label>
        <label className="login-agreement">
          <input type="checkbox" checked={agreed} onChange={(e) => setAgreed(e.target.checked)} />
          <span>我已阅读并同意用户协议和隐私政策</span>
        </label>
        {error ? (
          <p className="error-line login-error" role="alert">
            {error}
          </p>
        ) : null}
        <button type="submit" className="btn btn-primary btn-block login-submit" disabled={!canSignIn}>
          {signingIn ? '正在登录…' : '手机号登录'}
        </button>
      </form>
    </div>
  );
}
