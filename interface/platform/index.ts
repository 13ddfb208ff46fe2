// Hosted mode and browser mode behind one surface: the page never touches the bridge directly.
import { isHosted } from './bridge';
import type { CloseRequestHandler } from './window';

export { isHosted, invoke } from './bridge';
export { showMessage, askConfirm } from './prompts';
export { downloadRemoteFile } from './download';
export { saveMarkdownFile, savePdfFile, type SavedTo } from './saveFile';
export type { CloseRequest, CloseRequestHandler } from './window';

const windowModule = () => import('./window');

/** Starts moving the window with the pressed mouse button; nothing in a browser. */
export async function startWindowDrag(): Promise<void> {
  if (!isHosted()) return;
  await (await windowModule()).startDragging();
}

export async function toggleWindowMaximized(): Promise<void> {
  if (!isHosted()) return;
  await (await windowModule()).toggleMaximize();
}

/** Window full screen in the host; document full screen in a browser. */
export async function setWindowFullScreen(on: boolean): Promise<void> {
  if (isHosted()) return (await windowModule()).setFullscreen(on);
  if (on && !document.fullscreenElement) await document.documentElement.requestFullscreen?.();
  if (!on && document.fullscreenElement) await document.exitFullscreen?.();
}

/** Subscribes to the window's close requests; a browser has none, so nothing is subscribed there. */
export async function onCloseRequested(handler: CloseRequestHandler): Promise<() => void> {
  if (!isHosted()) return () => undefined;
  return (await windowModule()).onCloseRequested(handler);
}

/** Asks the window to close (through the close-request protocol); a browser tab is left alone. */
export async function closeWindow(): Promise<void> {
  if (!isHosted()) return;
  await (await windowModule()).close();
}
