// Window operations of the desktop host; loaded on demand, in hosted mode only.
import { bridge, invoke } from './bridge';

export type CloseRequest = {
  /** Holds the close back: the window stays open. */
  preventDefault(): void;
  isPreventDefault(): boolean;
};

export type CloseRequestHandler = (request: CloseRequest) => void | Promise<void>;

export const CLOSE_REQUESTED = 'window.close_requested';

export function startDragging(): Promise<void> {
  return invoke('window.start_dragging');
}

export function toggleMaximize(): Promise<void> {
  return invoke('window.toggle_maximize');
}

export function setFullscreen(fullscreen: boolean): Promise<void> {
  return invoke('window.set_fullscreen', { fullscreen });
}

/** Raises a close request; it passes through the subscribers like the window's close button. */
export function close(): Promise<void> {
  return invoke('window.close');
}

export function destroy(): Promise<void> {
  return invoke('window.destroy');
}

/**
 * Subscribes to the window's close requests. The handler runs to its end; unless it held the close
 * back, the window is destroyed afterwards. Resolves with the function that ends the subscription.
 */
export async function onCloseRequested(handler: CloseRequestHandler): Promise<() => void> {
  const host = bridge();
  if (!host) throw new Error('window operations need the desktop host');
  const unlisten = await host.listen(CLOSE_REQUESTED, () => {
    void runHandler(handler);
  });
  return () => {
    unlisten().catch(() => undefined);
  };
}

async function runHandler(handler: CloseRequestHandler): Promise<void> {
  let held = false;
  const request: CloseRequest = {
    preventDefault: () => {
      held = true;
    },
    isPreventDefault: () => held,
  };
  try {
    await handler(request);
  } catch {
    // A failing handler that did not hold the close back lets the window close.
  }
  if (!held) await destroy();
}
