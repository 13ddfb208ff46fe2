// Bytes of a resume file by its resolved address: through the host in the desktop window, by a
// plain GET (no service authorisation) in a browser.
import { downloadRemoteFile, isHosted } from '../../platform';
import { failureText } from '../../service';

async function fetchBytes(address: string): Promise<Uint8Array> {
  try {
    const response = await fetch(address);
    if (!response.ok) throw new Error(`HTTP ${response.status}`);
    return new Uint8Array(await response.arrayBuffer());
  } catch (error) {
    throw new Error(`无法加载简历文件：${failureText(error)}`, { cause: error });
  }
}

export function loadFileBytes(address: string): Promise<Uint8Array> {
  return isHosted() ? downloadRemoteFile(address) : fetchBytes(address);
}
