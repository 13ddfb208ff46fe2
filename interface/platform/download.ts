// The host's remote file download: the bytes cross the bridge as one Base64 text.
import { invoke } from './bridge';

type Base64Decoder = { fromBase64?: (text: string) => Uint8Array };

export function decodeBase64(text: string): Uint8Array {
  const native = (Uint8Array as unknown as Base64Decoder).fromBase64;
  if (typeof native === 'function') return native(text);
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i += 1) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

/** Downloads a file through the host; a refusal becomes an Error whose message is the host's text. */
export async function downloadRemoteFile(url: string): Promise<Uint8Array> {
  let encoded: unknown;
  try {
    encoded = await invoke('download_remote_file', { url });
  } catch (reason) {
    throw new Error(String(reason));
  }
  if (typeof encoded !== 'string') throw new Error('桌面端返回的文件内容无效');
  return decodeBase64(encoded);
}
