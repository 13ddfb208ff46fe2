import { afterEach, describe, expect, it, vi } from 'vitest';
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { EngineMark } from './EngineMark';

afterEach(cleanup);

const TEXT = '离线估算';
const TIP = '未接入 AI 模型，结果由内置规则估算';

describe('engine mark', () => {
  it.each([['model'], [undefined], [null], ['']])('marks nothing made by %s', (engine) => {
    const { container } = render(<EngineMark engine={engine} />);
    expect(container).toBeEmptyDOMElement();
  });

  it('marks a built-in estimate, explained by its tooltip', () => {
    render(<EngineMark engine="rules" />);
    const label = screen.getByRole('button', { name: TEXT });
    expect(label).toHaveAccessibleDescription(TIP);
    expect(screen.getByRole('tooltip')).toHaveTextContent(TIP);
  });

  it('opens its explanation on a tap, without tapping what it sits in, and closes on a tap elsewhere', () => {
    const row = vi.fn();
    render(
      <div>
        <div onClick={row}>
          <EngineMark engine="rules" />
        </div>
        <p>别处</p>
      </div>,
    );
    const label = screen.getByRole('button', { name: TEXT });
    fireEvent.click(label);
    expect(label).toHaveAttribute('aria-expanded', 'true');
    expect(label.parentElement).toHaveClass('open');
    expect(row).not.toHaveBeenCalled();

    fireEvent.pointerDown(label);
    expect(label).toHaveAttribute('aria-expanded', 'true');
    fireEvent.pointerDown(screen.getByText('别处'));
    expect(label).toHaveAttribute('aria-expanded', 'false');

    fireEvent.click(label);
    fireEvent.keyDown(label, { key: 'Escape' });
    expect(label).toHaveAttribute('aria-expanded', 'false');
  });

  it('inside a control it is no control of its own, and a tap on it reaches the control', () => {
    const row = vi.fn();
    render(
      <button type="button" onClick={row}>
        题目
        <EngineMark engine="rules" passive />
      </button>,
    );
    expect(screen.getAllByRole('button')).toHaveLength(1);
    fireEvent.click(screen.getByText(TEXT));
    expect(row).toHaveBeenCalledTimes(1);
    expect(screen.getByText(TEXT)).toHaveAccessibleDescription(TIP);
  });
});
