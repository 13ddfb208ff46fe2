// Bytes of a resume file by its resolved address: through the host in the desktop window, by a
// plain GET (no service authorisation) in a browser. The GET has the long time limit of the request
// layer, so a file server that never finishes cannot leave the preview loading forever.
import { downloadRemoteFile, isHosted } from '../../platform';
import { failureText, LONG_LIMIT_MS, TIMEOUT_TEXT } from '../../service';

async function fetchBytes(address: string): Promise<Uint8Array> {
  const limit = new AbortController();
  const timer = setTimeout(() => limit.abort(), LONG_LIMIT_MS);
  try {
    const response = await fetch(address, { signal: limit.signal });
    if (!response.ok) throw new Error(`HTTP ${response.status}`);
    return new Uint8Array(await response.arrayBuffer());
  } catch (error) {
    const reason = limit.signal.aborted ? TIMEOUT_TEXT : failureText(error);
    throw new Error(`无法加载简历文件：${reason}`, { cause: error });
  } finally {
    clearTimeout(timer);
  }
}

export function loadFileBytes(address: string): Promise<Uint8Array> {
  return isHosted() ? downloadRemoteFile(address) : fetchBytes(address);
}
