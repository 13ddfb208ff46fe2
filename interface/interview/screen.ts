import { isHosted, setWindowFullScreen } from '../platform';

/** Full screen of the room: the host window in hosted mode, the document in a browser. */
export interface ScreenOps {
  set(on: boolean): Promise<void>;
  /** Calls back when the browser leaves full screen by itself; returns the unsubscribe function. */
  onBrowserExit(handler: () => void): () => void;
}

export const platformScreen: ScreenOps = {
  set: setWindowFullScreen,
  onBrowserExit(handler) {
    const listener = () => {
      if (!isHosted() && !document.fullscreenElement) handler();
    };
    document.addEventListener('fullscreenchange', listener);
    return () => document.removeEventListener('fullscreenchange', listener);
  },
};
