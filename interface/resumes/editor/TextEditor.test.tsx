import { useState } from 'react';
import { afterEach, describe, expect, it } from 'vitest';
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { TextEditor } from './TextEditor';

function Harness({ initial }: { initial: string }) {
  const [value, setValue] = useState(initial);
  return <TextEditor label="详细内容" value={value} placeholder="填写…" onChange={setValue} />;
}

function setup(initial: string, start: number, end: number) {
  render(<Harness initial={initial} />);
  const area = screen.getByRole('textbox', { name: '详细内容' }) as HTMLTextAreaElement;
  area.setSelectionRange(start, end);
  return area;
}

describe('TextEditor toolbar', () => {
  afterEach(cleanup);

  it.each<[string, string, number, number, string, number, number]>([
    ['加粗', '负责前端开发', 2, 4, '负责**前端**开发', 4, 6],
    ['斜体', '负责前端开发', 2, 4, '负责*前端*开发', 3, 5],
    ['有序列表', '职责', 2, 2, '职责\n1. ', 6, 6],
    ['无序列表', '甲乙', 1, 2, '甲\n- 乙', 4, 5],
  ])('%s wraps the selection and keeps it selected', (button, initial, start, end, text, newStart, newEnd) => {
    const area = setup(initial, start, end);
    fireEvent.click(screen.getByRole('button', { name: button }));
    expect(area.value).toBe(text);
    expect(document.activeElement).toBe(area);
    expect([area.selectionStart, area.selectionEnd]).toEqual([newStart, newEnd]);
  });

  it('clears the marks', () => {
    const area = setup('职责：\n\n- **主导**重构\n2. *提升* 30%', 0, 0);
    fireEvent.click(screen.getByRole('button', { name: '清除格式' }));
    expect(area.value).toBe('职责：\n主导重构\n提升 30%');
  });

  it('grows with the text and offers AI optimisation only for non-blank text', () => {
    const area = setup('  ', 0, 0);
    expect(area.rows).toBe(4);
    expect(screen.getByRole('button', { name: 'AI 一键优化' })).toBeDisabled();
    fireEvent.change(area, { target: { value: '1\n2\n3\n4' } });
    expect(area.rows).toBe(6);
    expect(screen.getByRole('button', { name: 'AI 一键优化' })).toBeEnabled();
  });
});
