import { afterEach, describe, expect, it, vi } from 'vitest';
import type { QurelBridge } from './bridge';
import { saveMarkdownFile, savePdfFile } from './saveFile';

type Call = { command: string; args: Record<string, unknown> };

function installHost(answer: () => Promise<unknown>): Call[] {
  const calls: Call[] = [];
  const host: QurelBridge = {
    invoke: (command, args = {}) => {
      calls.push({ command, args });
      return answer();
    },
    listen: async () => async () => null,
  };
  window.__QUREL_BRIDGE__ = host;
  return calls;
}

afterEach(() => {
  delete window.__QUREL_BRIDGE__;
  vi.restoreAllMocks();
});

describe('saving a file in the desktop host', () => {
  it('hands the name and the text to the host, which asks where', async () => {
    const calls = installHost(() => Promise.resolve({ saved: true, path: '/home/u/复盘.md' }));
    await expect(saveMarkdownFile('复盘.md', '# 复盘\n')).resolves.toEqual({ kind: 'file', path: '/home/u/复盘.md' });
    await expect(savePdfFile('复盘.pdf')).resolves.toEqual({ kind: 'file', path: '/home/u/复盘.md' });
    expect(calls).toEqual([
      { command: 'export_review', args: { format: 'markdown', file_name: '复盘.md', content: '# 复盘\n' } },
      { command: 'export_review', args: { format: 'pdf', file_name: '复盘.pdf' } },
    ]);
  });

  it('takes a cancelled dialog as nothing saved and a refusal as an error with the host text', async () => {
    installHost(() => Promise.resolve({ saved: false }));
    await expect(savePdfFile('复盘.pdf')).resolves.toBeNull();
    installHost(() => Promise.reject('无法写入 /x/复盘.md（Permission denied）'));
    await expect(saveMarkdownFile('复盘.md', 'x')).rejects.toThrow('无法写入 /x/复盘.md（Permission denied）');
  });
});

describe('saving a file in a browser', () => {
  it('downloads Markdown under its name', async () => {
    const clicked: Array<{ download: string; href: string }> = [];
    vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function (this: HTMLAnchorElement) {
      clicked.push({ download: this.download, href: this.href });
    });
    URL.createObjectURL = vi.fn(() => 'blob:review');
    URL.revokeObjectURL = vi.fn();
    await expect(saveMarkdownFile('面试复盘-前端-2026-12-15.md', '# 复盘')).resolves.toEqual({ kind: 'download', fileName: '面试复盘-前端-2026-12-15.md' });
    expect(clicked).toEqual([{ download: '面试复盘-前端-2026-12-15.md', href: 'blob:review' }]);
    expect(document.querySelector('a[download]')).toBeNull();
  });

  it('prints the page under the file name and gives the title back, also when printing fails', async () => {
    document.title = '知行岛';
    const titles: string[] = [];
    window.print = vi.fn(() => void titles.push(document.title));
    await expect(savePdfFile('面试复盘-前端-2026-12-15.pdf')).resolves.toEqual({ kind: 'print' });
    window.print = vi.fn(() => {
      throw new Error('no printer');
    });
    await expect(savePdfFile('x.pdf')).rejects.toThrow('no printer');
    expect(titles).toEqual(['面试复盘-前端-2026-12-15']);
    expect(document.title).toBe('知行岛');
  });
});
