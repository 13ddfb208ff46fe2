// The host's remote file download: the bytes cross the bridge as one Base64 text.
import { invoke } from './bridge';

export const INVALID_FILE_CONTENT = '桌面端返回的文件内容无效';

type Base64Decoding = { fromBase64?: (text: string) => Uint8Array };

function decodeByLoop(text: string): Uint8Array {
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i += 1) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

/**
 * Base64 to bytes by the fastest way the engine has: the native decoder, else the engine's own
 * data-URL decoder (off the page's thread), else atob with a copy loop.
 */
export async function decodeBase64(text: string): Promise<Uint8Array> {
  const native = Uint8Array as unknown as Base64Decoding;
  if (typeof native.fromBase64 === 'function') return native.fromBase64(text);
  if (typeof fetch === 'function') {
    try {
      const response = await fetch(`data:application/octet-stream;base64,${text}`);
      if (response.ok) return new Uint8Array(await response.arrayBuffer());
    } catch {
      // An engine that refuses data URLs here still has atob.
    }
  }
  return decodeByLoop(text);
}

/** Downloads a file through the host; a refusal becomes an Error whose message is the host's text. */
export async function downloadRemoteFile(url: string): Promise<Uint8Array> {
  let encoded: unknown;
  try {
    encoded = await invoke('download_remote_file', { url });
  } catch (reason) {
    throw new Error(String(reason), { cause: reason });
  }
  if (typeof encoded !== 'string') throw new Error(INVALID_FILE_CONTENT);
  try {
    return await decodeBase64(encoded);
  } catch {
    throw new Error(INVALID_FILE_CONTENT);
  }
}
