// The page's one road to the host: the bridge object the host injects before the page's scripts run.

export type HostEvent = { event: string };

export interface QurelBridge {
  invoke(command: string, args?: Record<string, unknown>, options?: unknown): Promise<unknown>;
  listen(event: string, handler: (payload: HostEvent) => void): Promise<() => Promise<unknown>>;
}

declare global {
  interface Window {
    __QUREL_BRIDGE__?: QurelBridge;
  }
}

export const BRIDGE_UNAVAILABLE = '当前不在桌面端运行，无法调用桌面功能';

/** Hosted mode: the page runs inside the desktop host, exactly when the bridge object exists. */
export function isHosted(): boolean {
  return typeof window !== 'undefined' && window.__QUREL_BRIDGE__ !== undefined;
}

/** Calls the host. Resolves with the command's result; rejects with the host's refusal text. */
export function invoke<T = unknown>(command: string, args: Record<string, unknown> = {}): Promise<T> {
  const bridge = window.__QUREL_BRIDGE__;
  if (!bridge) return Promise.reject(BRIDGE_UNAVAILABLE);
  return bridge.invoke(command, args) as Promise<T>;
}

export function bridge(): QurelBridge | undefined {
  return window.__QUREL_BRIDGE__;
}
