import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { readGlossary, SessionStore } from '../../service';
import { GlossaryDialog } from './GlossaryDialog';

beforeEach(() => {
  localStorage.clear();
  SessionStore.save({ access: 'token', mobile: '13800002222' });
});
afterEach(cleanup);

const input = () => screen.getByLabelText('添加术语');
const shownTerms = () => within(screen.getByRole('list', { name: '我的常用术语' })).getAllByRole('listitem').map((item) => item.textContent);

function type(text: string, how: 'click' | 'enter' = 'click') {
  fireEvent.change(input(), { target: { value: text } });
  if (how === 'enter') fireEvent.keyDown(input(), { key: 'Enter' });
  else fireEvent.click(screen.getByRole('button', { name: '添加' }));
}

describe('glossary dialog', () => {
  it('adds terms by button and Enter, ignores a duplicate, and removes one', () => {
    render(<GlossaryDialog onClose={() => undefined} />);
    expect(screen.getByText('还没有添加常用术语')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: '添加' })).toBeDisabled();
    type('Kafka');
    type('灰度发布', 'enter');
    type(' kafka ');
    expect(shownTerms()).toEqual(['Kafka', '灰度发布']);
    expect(input()).toHaveValue('');
    expect(screen.getByText('已添加 2 / 50 个')).toBeInTheDocument();

    fireEvent.click(within(screen.getAllByRole('listitem')[0]).getByRole('button', { name: '删除' }));
    expect(shownTerms()).toEqual(['灰度发布']);
    expect(readGlossary()).toEqual(['灰度发布']);
  });

  it('keeps a term that is too long in the field and says why, until it is changed', () => {
    render(<GlossaryDialog onClose={() => undefined} />);
    type('术'.repeat(31));
    expect(screen.getByRole('alert')).toHaveTextContent('每个术语不能超过 30 个字');
    expect(input()).toHaveValue('术'.repeat(31));
    expect(readGlossary()).toEqual([]);
    fireEvent.change(input(), { target: { value: '术语' } });
    expect(screen.queryByRole('alert')).toBeNull();
  });

  it('Enter while the input method composes adds nothing', () => {
    render(<GlossaryDialog onClose={() => undefined} />);
    fireEvent.change(input(), { target: { value: 'shu' } });
    fireEvent.keyDown(input(), { key: 'Enter', isComposing: true });
    expect(readGlossary()).toEqual([]);
  });

  it('closes by its close control', () => {
    const onClose = vi.fn();
    render(<GlossaryDialog onClose={onClose} />);
    fireEvent.click(screen.getByRole('button', { name: '关闭' }));
    expect(onClose).toHaveBeenCalledTimes(1);
  });
});
