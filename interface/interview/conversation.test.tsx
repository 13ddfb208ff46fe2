import { afterEach, describe, expect, it, vi } from 'vitest';
import { cleanup, render, screen } from '@testing-library/react';
import type { TranscriptMessage } from '../../contract/records/interviews';
import { Markdown } from '../shell/widgets';
import { Conversation } from './Conversation';

vi.mock('../shell/widgets', async (importOriginal) => {
  const actual = await importOriginal<typeof import('../shell/widgets')>();
  return { ...actual, Markdown: vi.fn(actual.Markdown) };
});

// Fresh objects every time, as the service's transcript arrives with each reply.
const transcript = (turns: number): TranscriptMessage[] =>
  Array.from({ length: turns }, (_, i) => ({ role: i % 2 ? 'user' : 'assistant', content: `第 ${i + 1} 条消息` }));

afterEach(() => {
  cleanup();
  vi.mocked(Markdown).mockClear();
});

describe('a long conversation', () => {
  it('draws only the new row when a reply brings the whole transcript again', () => {
    const view = render(<Conversation messages={transcript(80)} busy textMode />);
    vi.mocked(Markdown).mockClear();
    view.rerender(<Conversation messages={transcript(81)} busy={false} textMode />);
    expect(vi.mocked(Markdown).mock.calls.map(([props]) => props.text)).toEqual(['第 81 条消息']);
    expect(screen.getAllByText(/^第 \d+ 条消息$/)).toHaveLength(81);
  });

  it('is not drawn again when the room redraws around the same conversation', () => {
    const messages = transcript(80);
    const view = render(<Conversation messages={messages} busy={false} textMode />);
    vi.mocked(Markdown).mockClear();
    view.rerender(<Conversation messages={messages} busy={false} textMode />);
    expect(Markdown).not.toHaveBeenCalled();
  });
});
