import { afterEach, describe, expect, it, vi } from 'vitest';
import { cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import type { ResumeRecord } from '../../../contract/records/resumes';
import { ResumeFilesPanel } from './ResumeFilesPanel';
import { ResumePreviewDialog } from './ResumePreviewDialog';

afterEach(cleanup);

const uploaded: ResumeRecord = { id: 5, name: '简历.pdf', file_type: 'pdf', file_url: 'http://127.0.0.1:9/a.pdf', status: 'uploaded' };

function panel(resume: ResumeRecord | null, busy = false) {
  const props = {
    resume, busy, setBusy: vi.fn(), reload: vi.fn(async () => {}), fail: vi.fn(),
    replaceProfile: vi.fn(async (send: () => Promise<unknown>) => { await send(); }), onProfileFilled: vi.fn(),
  };
  render(<ResumeFilesPanel {...props} />);
  return props;
}

describe('resume file panel', () => {
  it('invites an upload without a resume', () => {
    panel(null);
    expect(screen.getByRole('heading', { name: '现有简历文件' })).toBeInTheDocument();
    expect(screen.getByText('支持 PDF、PNG、JPG，最大 20MB')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: '上传文件' })).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: '预览' })).not.toBeInTheDocument();
    expect(screen.queryByRole('button', { name: '解析并填充' })).not.toBeInTheDocument();
    expect(screen.getByLabelText('选择简历文件')).toHaveAttribute('accept', '.pdf,.png,.jpg,application/pdf,image/png,image/jpeg');
  });

  it.each([
    ['uploaded', '解析状态：已上传，等待解析', true],
    ['completed', '解析状态：解析完成', false],
    ['ocr_running', '解析状态：ocr_running', false],
    [undefined, '解析状态：待解析', false],
  ])('status %s', (status, line, offersFill) => {
    panel({ ...uploaded, status });
    expect(screen.getByText(line)).toBeInTheDocument();
    expect(screen.getByRole('button', { name: '替换文件' })).toBeInTheDocument();
    expect(screen.queryAllByRole('button', { name: '解析并填充' })).toHaveLength(offersFill ? 1 : 0);
  });

  it('disables the preview without a file address and parse-and-fill while busy', () => {
    panel({ ...uploaded, file_url: '' }, true);
    expect(screen.getByRole('button', { name: '预览' })).toBeDisabled();
    expect(screen.getByRole('button', { name: '解析并填充' })).toBeDisabled();
    expect(screen.getByRole('button', { name: '替换文件' })).toBeEnabled();
  });

  it('refuses an image still waiting for OCR with the prefixed text and clears busy', async () => {
    const props = panel({ ...uploaded, name: 'a.png', file_type: 'png', parsed_text: '等待OCR' });
    await userEvent.click(screen.getByRole('button', { name: '解析并填充' }));
    expect(props.fail).toHaveBeenCalledWith('解析并填充失败：PNG/JPG 图片需要 OCR 服务识别，当前文件尚未返回有效文字');
    expect(props.setBusy.mock.calls).toEqual([[true], [false]]);
    expect(props.onProfileFilled).not.toHaveBeenCalled();
  });

  it('refuses a picked file by its check before sending anything', async () => {
    const fetchSpy = vi.spyOn(globalThis, 'fetch');
    const props = panel(null);
    const input = screen.getByLabelText('选择简历文件') as HTMLInputElement;
    await userEvent.upload(input, new File([new Uint8Array([0xff, 0xd8, 0xff])], 'photo.jpeg'), { applyAccept: false });
    await vi.waitFor(() => expect(props.fail).toHaveBeenCalledWith('文件格式不支持，只能上传 PDF、PNG、JPG'));
    expect(fetchSpy).not.toHaveBeenCalled();
    expect(input.value).toBe('');
    expect(props.setBusy.mock.calls).toEqual([[true], [false]]);
    fetchSpy.mockRestore();
  });
});

describe('resume preview dialog', () => {
  it('shows the loading error of an unreachable PDF inside the dialog', async () => {
    render(<ResumePreviewDialog resume={{ name: '', file_type: 'pdf', file_url: 'http://127.0.0.1:9/a.pdf' }} onClose={() => {}} />);
    const dialog = screen.getByRole('dialog');
    expect(within(dialog).getByRole('heading', { name: '简历预览' })).toBeInTheDocument();
    expect(within(dialog).getByText('正在加载真实数据…')).toBeInTheDocument();
    expect(await within(dialog).findByText(/^无法加载简历文件：.+/)).toBeInTheDocument();
  });

  it('shows an image resume directly by its resolved address', () => {
    render(<ResumePreviewDialog resume={{ name: 'me.png', file_type: 'png', file_url: '//media/me.png' }} onClose={() => {}} />);
    const image = screen.getByRole('img', { name: '简历预览' });
    expect(image).toHaveAttribute('src', `${location.origin}/media/me.png`);
    expect(screen.queryByText('图片加载失败，请检查文件是否仍然存在')).not.toBeInTheDocument();
    fireEvent.error(image);
    expect(screen.getByText('图片加载失败，请检查文件是否仍然存在')).toBeInTheDocument();
  });
});
