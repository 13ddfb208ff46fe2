import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import {
  askConfirm,
  closeWindow,
  downloadRemoteFile,
  isHosted,
  onCloseRequested,
  setWindowFullScreen,
  showMessage,
  startWindowDrag,
} from './index';
import { BRIDGE_UNAVAILABLE, type HostEvent, type QurelBridge } from './bridge';
import { INVALID_FILE_CONTENT, decodeBase64 } from './download';

type Call = { command: string; args: Record<string, unknown> };

/** Stands in for the desktop host on the far side of the bridge. */
function installHost(answer: (call: Call) => Promise<unknown> = () => Promise.resolve(null)) {
  const calls: Call[] = [];
  const listeners = new Map<number, (payload: HostEvent) => void>();
  let nextId = 1;
  const host: QurelBridge = {
    invoke: (command, args = {}) => {
      calls.push({ command, args });
      return answer({ command, args });
    },
    listen: async (event, handler) => {
      calls.push({ command: 'event.listen', args: { event } });
      const id = nextId++;
      listeners.set(id, handler);
      return async () => listeners.delete(id);
    },
  };
  window.__QUREL_BRIDGE__ = host;
  const requestClose = () => listeners.forEach((handler) => handler({ event: 'window.close_requested' }));
  return { calls, requestClose, listeners };
}

afterEach(() => {
  delete window.__QUREL_BRIDGE__;
  vi.restoreAllMocks();
});

describe('browser mode', () => {
  it('is not hosted and uses the browser prompts', async () => {
    expect(isHosted()).toBe(false);
    const alert = vi.spyOn(window, 'alert').mockImplementation(() => undefined);
    vi.spyOn(window, 'confirm').mockReturnValueOnce(true).mockReturnValueOnce(false);
    await showMessage('保存成功');
    expect(alert).toHaveBeenCalledWith('保存成功');
    expect(await askConfirm('确定删除该记录吗？')).toBe(true);
    expect(await askConfirm('确定删除该记录吗？')).toBe(false);
  });

  it('falls back to document full screen and has no close requests', async () => {
    const request = vi.fn(() => Promise.resolve());
    document.documentElement.requestFullscreen = request;
    await setWindowFullScreen(true);
    expect(request).toHaveBeenCalledOnce();
    const unsubscribe = await onCloseRequested(() => undefined);
    expect(unsubscribe()).toBeUndefined();
    await expect(closeWindow()).resolves.toBeUndefined();
    await expect(startWindowDrag()).resolves.toBeUndefined();
  });

  it('cannot download through a host that is not there', async () => {
    await expect(downloadRemoteFile('https://example.com/a.pdf')).rejects.toThrow(BRIDGE_UNAVAILABLE);
  });
});

describe('hosted mode', () => {
  it('turns the Base64 answer into the downloaded bytes', async () => {
    const all = Uint8Array.from({ length: 256 }, (_, i) => i);
    const { calls } = installHost(() => Promise.resolve(Buffer.from(all).toString('base64')));
    expect(isHosted()).toBe(true);
    expect(await downloadRemoteFile('https://files.example.com/r.pdf')).toEqual(all);
    expect(calls).toEqual([{ command: 'download_remote_file', args: { url: 'https://files.example.com/r.pdf' } }]);
  });

  it('turns a refusal text into an Error with that message', async () => {
    installHost(() => Promise.reject('简历文件服务返回 404 Not Found'));
    const failure = await downloadRemoteFile('https://files.example.com/gone.pdf').catch((e: unknown) => e);
    expect(failure).toBeInstanceOf(Error);
    expect((failure as Error).message).toBe('简历文件服务返回 404 Not Found');
  });

  it('passes window operations to the host', async () => {
    const { calls } = installHost();
    await startWindowDrag();
    await setWindowFullScreen(true);
    await closeWindow();
    expect(calls.map((c) => [c.command, c.args])).toEqual([
      ['window.start_dragging', {}],
      ['window.set_fullscreen', { fullscreen: true }],
      ['window.close', {}],
    ]);
  });
});

describe('close requests in hosted mode', () => {
  let host: ReturnType<typeof installHost>;
  beforeEach(() => {
    host = installHost();
  });
  const destroyed = () => host.calls.filter((c) => c.command === 'window.destroy').length;
  const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

  it('destroys the window after a handler that does not hold back', async () => {
    let ran = false;
    await onCloseRequested(async () => {
      await settle();
      ran = true;
    });
    host.requestClose();
    expect(destroyed()).toBe(0);
    await settle();
    await settle();
    expect(ran).toBe(true);
    expect(destroyed()).toBe(1);
  });

  it('keeps the window when the handler holds the close back', async () => {
    await onCloseRequested((request) => request.preventDefault());
    host.requestClose();
    await settle();
    expect(destroyed()).toBe(0);
  });

  it('stops delivering after unsubscribing', async () => {
    const handler = vi.fn();
    const unsubscribe = await onCloseRequested(handler);
    unsubscribe();
    await settle();
    host.requestClose();
    expect(handler).not.toHaveBeenCalled();
  });
});

type DecodeWay = { name: string; install: () => void };

const decodeWays: DecodeWay[] = [
  {
    name: 'native Uint8Array.fromBase64',
    install: () => {
      Object.defineProperty(Uint8Array, 'fromBase64', {
        configurable: true,
        value: (text: string) => Uint8Array.from(Buffer.from(text, 'base64')),
      });
    },
  },
  { name: 'data URL fetch', install: () => undefined },
  { name: 'atob loop', install: () => vi.stubGlobal('fetch', undefined) },
  { name: 'atob loop after a refused data URL', install: () => vi.stubGlobal('fetch', () => Promise.reject(new TypeError('refused'))) },
];

describe.each(decodeWays)('decodeBase64 by $name', ({ install }) => {
  beforeEach(install);
  afterEach(() => {
    delete (Uint8Array as unknown as { fromBase64?: unknown }).fromBase64;
    vi.unstubAllGlobals();
  });

  it.each([
    ['', []],
    ['AA==', [0]],
    ['AP8=', [0, 255]],
    ['AAEC', [0, 1, 2]],
  ])('%s', async (text, bytes) => {
    expect(await decodeBase64(text)).toEqual(Uint8Array.from(bytes));
  });

  it('keeps every byte value of a larger file', async () => {
    const all = Uint8Array.from({ length: 3 * 1024 + 1 }, (_, i) => (i * 7) % 256);
    expect(await decodeBase64(Buffer.from(all).toString('base64'))).toEqual(all);
  });
});

describe('download answers that are not Base64', () => {
  it.each([[42], [null], ['not base64 at all!']])('%s ends as the invalid content text', async (answer) => {
    installHost(() => Promise.resolve(answer));
    await expect(downloadRemoteFile('https://files.example.com/r.pdf')).rejects.toThrow(INVALID_FILE_CONTENT);
  });
});
